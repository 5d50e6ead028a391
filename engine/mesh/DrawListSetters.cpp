// The renderer's setters for what new draw-list records carry, and the per-instance parameters
// that the lists write only on change.
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// While a flag is false the next write goes through whatever its value, so the zeros below are not
// mistaken for what the shader holds.
Bool HighlightKnown = false, HeightmapKnown = false;
Color HighlightWritten{0, 0, 0, 0};
Flt HeightmapWritten = 0;
}  // namespace

void SetDrawHighlight(const Color &c) { Renderer.highlight = c; }
void SetDrawMask(UInt mask) { Renderer.drawMask = mask; }
void SetDrawStencilSolid(Bool on) { Renderer.solidStencil = on ? 128 : 0; }
void SetDrawStencilBlend(Bool on) { Renderer.blendStencil = on ? 2 : 0; }
void SetDrawVariation(Int i) { SetVariation(i); }
void SetBlendAlphaMode(Int mode) { Renderer.blendMode = Byte(mode); }
void SetBehindBias(Flt bias) {
  // Without the parameter the bias is dropped, not kept for later.
  if (MainShader.behindBias) MainShader.behindBias->set(bias);
}

Bool SetHighlightParam(const Color &c) {
  // The colour is remembered even when the main shader has no such parameter, so one that appears
  // later is written only after ForgetDrawParams or a change of colour.
  if (HighlightKnown && c == HighlightWritten) return false;
  HighlightKnown = true;
  HighlightWritten = c;
  if (MainShader.highlight) MainShader.highlight->set(c);
  return true;
}

void SetVtxHeightmapParam(Flt value) {
  if (HeightmapKnown && value == HeightmapWritten) return;
  HeightmapKnown = true;
  HeightmapWritten = value;
  if (MainShader.vtxHeightmap) MainShader.vtxHeightmap->set(value);
}

// Clearing the flags is enough, as the old values are not compared again before a new write
// replaces them.
void ForgetDrawParams() { HighlightKnown = HeightmapKnown = false; }
}  // namespace XN
