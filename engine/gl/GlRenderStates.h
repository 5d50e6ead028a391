#pragma once
// GlRenderStates: the render-state cache's device on GL (RenderStates.h calls it only when a
// cached value changes, and for everything at a reset).
//
// Direct3D 9's states on GL: blend factor pairs through glBlendFuncSeparate (the colour pair
// for alpha too where a mode has no separate alpha pair), the blend factor as the constant
// colour, GL_BLEND switched only when a mode turns blending on or off; stencil functions and
// operations per face with the ...Separate calls (Direct3D's counter-clockwise operations are
// GL's back faces, GlStart pinning clockwise as the front); depth bias as
// glPolygonOffset(slope, bias x 2^24); wireframe through glPolygonMode; scissor and viewport
// rectangles in top-left pixels unchanged (the clip origin is the top-left); colour writes per
// target with glColorMaski; sampler presets as sampler objects (GlSamplerCache) on units 0-15,
// linear/wrap on the vertex-texture units 16-19, unit 0's level-of-detail bias as its own sampler object; user clip plane 0 as GL_CLIP_DISTANCE0, which
// every vertex stage of our shaders writes from "ClipPlane".
//
// Main thread only, with the table in use.
#include "graphics/RenderStates.h"
#include "graphics/ShaderDevice.h"

namespace XN {
class GlRenderStates : public RenderStateDevice {
 public:
  void fixedStates() override;
  void alpha(Byte mode) override;
  void alphaFactor(const Color &factor) override;
  void depthBias(Byte mode) override;
  void scissorRect(const RectI &rect) override;
  void scissorTest(Bool on) override;
  void colorWrite(Byte mask, Byte target) override;
  void cull(CULL_MODE mode) override;
  void depth(Bool on) override;
  void depthFunc(Int func) override;
  void depthWrite(Bool on) override;
  void lineSmooth(Bool on) override;
  void samplers(const SamplerStates &preset) override;
  void samplerLodBias(const SamplerStates &preset, Flt bias) override;
  void stencil(Bool on) override;
  void stencilMode(Byte mode, Byte ref) override;
  void stencilRef(Byte configured, Byte ref) override;
  void viewport(const RectI &rect) override;
  void wire(Bool on) override;
  void clipPlaneEnable(Byte mask) override;

 private:
  Int blendOn_ = -1;  // the GL_BLEND state issued; -1: unknown
};

// The GL calls of single states, shared by the cache's device above and by the device
// operations that set a state aside for their own work and then issue the cached value again
// (GlImageDevice's clears, fills and copies).
void GlScissorTest(Bool on);
void GlScissorRect(const RectI &rect);
void GlColorWrite(Byte mask, Byte target);
void GlDepthWrite(Bool on);
// The stencil write mask in force with stencil mode configured (0, none configured yet: GL's
// initial mask, every bit).
UInt GlStencilWriteMask(Byte configured);

// The sampler object of one stage's states (filters, per-axis address modes, anisotropy clamped
// to the context's limit).
UInt GlStageSampler(const StageSampler &states);
}  // namespace XN
