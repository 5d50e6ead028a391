// The renderer's edge stages: the marks of multi-sampled edge pixels in the stencil, edge
// detection from the linear depth, and the outline stage (its target taken by the first
// outlined mesh, the rims drawn onto colour afterwards).
#include <algorithm>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "renderer/RendererParts.h"
#include "graphics/ShaderParam.h"
#include "mesh/DrawLists.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// The size of the half-resolution passes: the smaller of the display's and the render
// resolution per axis.
VecI2 EdgePassSize() {
  VecI2 res = D.resolution();
  return {std::min(res.x, D.renderRes.x), std::min(res.y, D.renderRes.y)};
}
}  // namespace

void RendererClass::sampleCountParam(Int samples) {
  if (MainShader.color[0]) MainShader.color[0]->set(Vec4(Flt(samples), 0, 0, 0));
}

void RendererClass::edgeMark(ShaderTech *tech) {
  if (!tech) return;
  D.alpha(ALPHA_NONE);
  D.stencil(3);
  D.stencilRef(64);
  D.depthTestOnly(true);  // the quad at the near depth passes everywhere and writes no depth
  sampleCountParam(depth->samples());
  tech->draw(nullptr);
  D.depthDefaults();
  D.stencil(0);
}

void RendererClass::depthAlways(ShaderTech &tech, const Image *source) {
  D.depthUnlock();
  D.depth(true);
  D.depthWrite(true);
  D.depthFunc(8);
  D.depthLock(true);
  tech.draw(source);
  D.depthUnlock();
  D.depthFunc(4);
}

void RendererClass::edgeMarks() {
  ImageRT &ds = *depth;
  if (ds.samples() <= 1 || !ds.isDepthTexture()) return;
  if (phase != RT_DEFERRED) {
    // The one-sample depth-stencil of a scene composed over the destination carries the marks
    // of the depth's edges.
    if (combine && color.data() != destination.data()) {
      set(nullptr, nullptr, nullptr, nullptr, depth1s.data(), true);
      D.clearDepthStencil(0);
      edgeMark(MainShader.edgeMaskDepth);
    }
    // Edges against the background, which the sky and the fog tell apart by colour; their
    // multi-sampled passes draw these pixels per sample.
    RendererPartCalls &parts = RendererParts.used();
    if (parts.fogVisible() || (parts.skyVisible() && !D.viewApplied.orthographic())) {
      set(nullptr, nullptr, nullptr, nullptr, depth.data(), true);
      if (MainShader.colMS) MainShader.colMS->image = color.data();
      edgeMark(MainShader.edgeMaskCol);
      if (MainShader.colMS) MainShader.colMS->image = nullptr;
    }
    return;
  }
  // Deferred: marked from the normals in the multi-sampled depth-stencil, then its depth copied
  // into the one-sample one, which gets the same marks.
  set(nullptr, nullptr, nullptr, nullptr, depth.data(), true);
  edgeMark(MainShader.edgeMaskNrm);
  set(nullptr, nullptr, nullptr, nullptr, depth1s.data(), true);
  if (MainShader.resolveDepth) {
    D.alpha(ALPHA_NONE);
    D.stencil(1);
    D.stencilRef(0);
    depthAlways(*MainShader.resolveDepth, nullptr);
    D.stencil(0);
  }
  edgeMark(MainShader.edgeMaskNrm);
}

void RendererClass::edgeDetection() {
  Int mode = D.edgeDetect();
  if (!mode || mirror || !linearDepth || !MainShader.shader || !MainShader.edgeDetect || !MainShader.edgeDetectApply) return;
  if (mode == 1) {
    set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
    D.alpha(ALPHA_MUL);
    D.depthTestOnly(false);
    MainShader.edgeDetect->draw(linearDepth.data());
  } else {
    ImageRTPtr edges;
    VecI2 size = EdgePassSize();
    edges.get(size.x, size.y, RT_ONE, 1);
    set(edges.data(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(ALPHA_NONE);
    MainShader.edgeDetect->draw(linearDepth.data());
    set(color.data(), nullptr, nullptr, nullptr, depth.data(), true);
    D.alpha(ALPHA_MUL);
    D.depthTestOnly(false);
    MainShader.edgeDetectApply->draw(edges.data());
  }
  D.depthDefaults();
}

Bool RendererClass::outlineTechniques() const {
  return MainShader.shader && MainShader.outline && MainShader.outlineDS && MainShader.outlineClip && MainShader.outlineApply && D.outlineMode();
}

void RendererClass::setOutline(const Color &c) {
  outlineColor = c;
  SetHighlightParam(c);
  if (mode != RM_OUTLINE || !color) return;
  if (!outline) {
    ImageRT &target = *color;
    outline.get(target.size().x, target.size().y, RT_RGBA, Byte(target.samples()));
    set(outline.data(), nullptr, nullptr, nullptr, depth.data(), true);
    D.clearCol(Color(0, 0, 0, 0));
    D.alpha(ALPHA_NONE);
    D.samplerDefault();
    D.depthBias(3);
  }
  if (!(outlineEyes & (1 << eye))) {
    outlineEyes |= Byte(1 << eye);
    eyeSetup(eye);
  }
}

void RendererClass::outlines() {
  if (!outlineTechniques()) return;
  setMode(RM_OUTLINE);
  callbackPerEye(nullptr, false);
  outlineApply();
}

void RendererClass::outlineApply() {
  if (!outline) return;
  resolve(true, true);
  if (outline->samples() > 1) {
    ImageRTPtr one;
    one.get(outline->size().x, outline->size().y, RT_RGBA, 1);
    outline->copyHw(*one, true);
    outline = one;
  }
  SetHighlightParam(Color(0, 0, 0, 0));
  D.depthBias(0);
  D.samplerLinearClamp();
  // The depth-stencil goes with the colour only where it has the colour's layout.
  Bool fits = depth->size().x == color->size().x && depth->size().y == color->size().y && depth->samples() == color->samples();
  ImageRT *ds = fits ? depth.data() : nullptr;
  if (D.outlineMode() == 1) {
    set(color.data(), nullptr, nullptr, nullptr, ds, true);
    D.alpha(ALPHA_BLEND_DEC);
    D.depthTestOnly(false);
    MainShader.outlineClip->draw(outline.data());
  } else {
    ImageRTPtr rims;
    VecI2 size = EdgePassSize();
    rims.get(size.x, size.y, RT_RGBA, 1);
    set(rims.data(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(ALPHA_NONE);
    (size.x < outline->size().x ? MainShader.outlineDS : MainShader.outline)->draw(outline.data());
    set(color.data(), nullptr, nullptr, nullptr, ds, true);
    D.alpha(ALPHA_BLEND_DEC);
    if (!D.outlineAlways) D.depthTestOnly(false);
    MainShader.outlineApply->draw(rims.data());
  }
  D.depthDefaults();
  outline.clear();
}
}  // namespace XN
