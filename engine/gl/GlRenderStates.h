#pragma once
// GlRenderStates: the display's render-state cache on GL. Drawing code changes blend, depth,
// stencil, culling, fill, scissor, colour-write, viewport and sampler states through these
// setters; each keeps the last value it issued and calls GL only when the value changes, and a
// few combine several GL states into one engine-level mode (ALPHA_MODE, the stencil modes 1-10,
// the depth-bias modes 0-3, the linear-clamp sampler preset). resetStates pushes the whole
// cached state to GL again after the device was (re)created: it invalidates the cache and runs
// the same setters, never a second path.
//
// Direct3D 9's states on GL: blend factor pairs through glBlendFuncSeparate (the colour pair
// for alpha too where a mode has no separate alpha pair), BLENDFACTOR as the constant colour;
// stencil functions and operations per face with the ...Separate calls (Direct3D's
// counter-clockwise operations are GL's back faces, GlStart pinning clockwise as the front);
// depth bias as glPolygonOffset(slope, bias x 2^24); wireframe through glPolygonMode; scissor and
// viewport rectangles in top-left pixels unchanged (the clip origin is the top-left); colour
// writes per target with glColorMaski; sampler presets as sampler objects on units 0-15 and
// linear/wrap on the vertex-texture units 16-19.
//
// Seams filled by later layers: screenToPixel (the renderer's conversion of a screen
// rectangle to pixels of the current target; null: screen units are pixels), targetSize (the
// current render target's size), cullValue (the renderer's cull table value for "cull on":
// Direct3D's CULL_NONE 1, CULL_CW 2, CULL_CCW 3; null: CULL_CCW).
//
// Main thread only, with the table in use; the caller holds the display lock while drawing.
// Values outside the tables (ALPHA_MODE above 15, depth-bias modes above 3) are stored and
// issue nothing.
#include "geometry/Rect.h"
#include "math/Color.h"

namespace XN {
enum ALPHA_MODE : Byte {
  ALPHA_NONE,
  ALPHA_BLEND,
  ALPHA_BLEND_DEC,
  ALPHA_ADD,
  ALPHA_MUL,
  ALPHA_MERGE,
  ALPHA_ADD_KEEP,
  ALPHA_ADDX,
  ALPHA_BLEND_FACTOR,
  ALPHA_ADD_FACTOR,
  ALPHA_BLEND_SET,
  ALPHA_FACTOR,
  ALPHA_SET_ADD_ALPHA,
  ALPHA_INVERT,
  ALPHA_FACTOR_INV_COLOR,
  ALPHA_FACTOR_INV_COLOR_DEC,
  ALPHA_NUM
};

class GlRenderStates {
 public:
  // Seams (see above).
  RectI (*screenToPixel)(const Rect &screen) = nullptr;
  VecI2 targetSize{0, 0};
  Int (*cullValue)() = nullptr;

  Byte alpha(Byte mode);  // the previous mode
  void alphaFactor(const Color &factor);
  void depthBias(Byte mode);
  void clip(const Rect *rect);  // null: no clipping
  void clipAllow(Bool allow);
  void clipApply();
  void colorWrite(Byte mask, Byte target);  // bits: red 1, green 2, blue 4, alpha 8; targets 0-3
  void cull(Bool on);
  void depthDefaults();
  void depthTestOnly(Bool less_equal);
  void depth(Bool on);
  void depthFunc(Int func);  // Direct3D's D3DCMPFUNC, 1 (NEVER) to 8 (ALWAYS)
  void depthLock(Bool on);
  void depthUnlock();
  Bool depthWrite(Bool on);  // the previous value
  Bool lineSmooth(Bool on);  // the previous value
  void samplerLinearClamp();
  void stencil(Byte mode);
  void stencilRef(Byte ref);
  void viewportSet(const RectI &rect);
  void wire(Bool on);
  void resetStates();
  // Start-up step: line smoothing stays off on adapters whose name has the word "Intel".
  void detectGpuVendor(CChar8 *renderer);

  // The cached values, in the order the display keeps them.
  Byte alphaMode = ALPHA_BLEND;
  Bool depthLocked = false, depthOn = false, depthWriteOn = true, cullOn = false, lineSmoothOn = false, wireOn = false;
  Bool clipOn = false, clipAllowed = true, scissor = false, linearClampPreset = true;
  Byte colorWriteMask[4] = {0x0F, 0x0F, 0x0F, 0x0F};
  Byte stencilMode = 0, stencilRefValue = 0, depthBiasMode = 0;
  Int depthFuncValue = 4;  // LESSEQUAL
  RectI viewport{{0, 0}, {0, 0}};
  Rect clipRect{{0, 0}, {0, 0}};
  Color blendFactor{0, 0, 0, 0};
  RectI scissorRect{{0, 0}, {0, 0}};
  Byte stencilConfigured = 0;
  Bool notIntel = true;

 private:
  Bool force_ = false;   // resetStates: every setter issues
  Bool blendOn_ = true;  // the GL_BLEND state issued (modes above 15 leave it as it was)
};
}  // namespace XN
