#pragma once
// RenderStates: the display's render-state cache, the part of D that leads it. Drawing code
// changes blend, depth, stencil, culling, fill, scissor, colour-write, viewport and sampler
// states through these setters; each keeps the last value and calls its RenderStateDevice only
// when the value changes, and a few combine several device states into one engine-level mode
// (ALPHA_MODE, the stencil modes 1-11, the depth-bias modes 0-3, the sampler presets).
// resetStates pushes the whole cached state to the device again after it was (re)created: it
// invalidates the cache and runs the same setters, never a second path.
//
// The device is the installed RenderStateDevice (the GL layer's GlRenderStates); without one
// (no device) the setters only store, so settings made before the device exists take effect at
// its reset. Seams filled by later layers: screenToTargetPixels (the renderer's conversion of a screen
// rectangle to pixels of the current target; null: screen units are pixels), targetSize (the
// current render target's size), cullValue (the renderer's cull table value for "cull on";
// null: CULL_CCW).
//
// Main thread only; the caller holds the display lock while drawing. Values outside the tables
// (ALPHA_MODE above 15, depth-bias modes above 3) are stored and issue nothing; stencil modes
// from STENCIL_MODES on turn the stencil test on and configure nothing; colour-write targets above 3 are
// ignored. resetStates leaves the linear-clamp sampler preset in force, with stage 0's bias.
#include "geometry/Rect.h"
#include "math/Color.h"

namespace XN {
class VtxDecl;

// Which faces are culled: none, those wound clockwise or those wound counter-clockwise on
// screen (the back faces of the engine's meshes; a mirrored view culls CULL_CW instead).
enum CULL_MODE : Byte { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };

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
constexpr Int STENCIL_MODES = 12;   // 0 off, 1-10, 11 (the low four bits zero: pixels that stencil shadows leave lit)
constexpr Int DEPTH_BIAS_MODES = 4;  // 0-3

// States that invalidate issues again.
enum RENDER_STATE : Byte { STATE_CULL };

// Sampler filters and addressing as the cache keeps them.
enum SAMPLER_FILTER : Int { SAMPLE_POINT = 1, SAMPLE_LINEAR = 2, SAMPLE_ANISOTROPIC = 3 };
enum SAMPLER_ADDRESS : Int { ADDRESS_WRAP = 1, ADDRESS_CLAMP = 3 };
struct SamplerStates {
  Int minFilter, magFilter, mipFilter, address;
  Int anisotropy;  // 1: off
};

// What the cache asks of a device; called only on change (or at reset). Arguments are always
// inside the tables above.
struct RenderStateDevice {
  virtual ~RenderStateDevice() = default;
  // The states that never change (dither, the front face, the blend equation, the vertex-
  // texture samplers); the device forgets what it knew of the others.
  virtual void fixedStates() = 0;
  virtual void alpha(Byte mode) = 0;
  virtual void alphaFactor(const Color &factor) = 0;
  virtual void depthBias(Byte mode) = 0;
  virtual void scissorRect(const RectI &rect) = 0;
  virtual void scissorTest(Bool on) = 0;
  virtual void colorWrite(Byte mask, Byte target) = 0;
  virtual void cull(CULL_MODE mode) = 0;
  virtual void depth(Bool on) = 0;
  virtual void depthFunc(Int func) = 0;  // 1 (NEVER) to 8 (ALWAYS)
  virtual void depthWrite(Bool on) = 0;
  virtual void lineSmooth(Bool on) = 0;
  virtual void samplers(const SamplerStates &preset) = 0;  // pixel stages 0-15
  // Pixel stage 0 again: preset with this mip level-of-detail bias (after samplers, or alone
  // when the bias changes).
  virtual void samplerLodBias(const SamplerStates &preset, Flt bias) = 0;
  virtual void stencil(Bool on) = 0;
  // Masks, function and operations of stencil mode 1-11, with the reference.
  virtual void stencilMode(Byte mode, Byte ref) = 0;
  // A new reference for the configured mode (0: none configured yet).
  virtual void stencilRef(Byte configured, Byte ref) = 0;
  virtual void viewport(const RectI &rect) = 0;
  virtual void wire(Bool on) = 0;
  // User clip plane 0 on (bit 0 of mask) or off; the other bits name planes no shader writes.
  virtual void clipPlaneEnable(Byte mask) = 0;
};

class RenderStates {
 public:
  RenderStateDevice *device = nullptr;  // null: no device, setters only store
  // Seams (see above).
  RectI (*screenToTargetPixels)(const Rect &screen) = nullptr;
  VecI2 targetSize{0, 0};
  CULL_MODE (*cullValue)() = nullptr;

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
  void depthFunc(Int func);  // Direct3D's compare functions, 1 (NEVER) to 8 (ALWAYS)
  void depthLock(Bool on);
  void depthUnlock();
  Bool depthWrite(Bool on);  // the previous value
  Bool lineSmooth(Bool on);  // the previous value
  // The linear-clamp preset on all 16 pixel stages.
  void samplerLinearClamp();
  // The settings' preset on all 16 pixel stages: anisotropic minification when texFilter is
  // above 1 (else linear), linear magnification unless texFilter is 0 (point), linear mips with
  // texMipFilter (else point), wrap addressing, anisotropy max(texFilter, 1).
  void samplerDefault();
  // The mip level-of-detail bias of pixel stage 0 (text draws with -fontSharpness and puts 0
  // back); every preset keeps it. A stage preset set on stage 0 itself (graphics/ShaderImage.h)
  // replaces it until the bias or the preset next changes.
  void samplerLodBias(Flt bias);
  void stencil(Byte mode);
  void stencilRef(Byte ref);
  void viewportSet(const RectI &rect);
  void wire(Bool on);
  // The vertex declaration of the following draws (graphics/VtxDecl.h), cached by pointer; the
  // device applies it with the vertex stream at the next draw.
  void vtxDecl(const VtxDecl *decl) { vtxDeclCurrent = decl; }
  void resetStates();
  // The device's copy of state is stale (what the cached value means changed, as the cull
  // value's table does with the renderer's mode): the cached value is issued to the device again.
  void invalidate(RENDER_STATE state);
  // Start-up step: line smoothing stays off on adapters whose name has the word "Intel"
  // (case-insensitive); null counts as empty.
  void detectGpuVendor(CChar8 *device_name);

  // The cached values.
  Byte alphaMode = ALPHA_BLEND;
  Bool depthLocked = false, depthOn = false, depthWriteOn = true, cullOn = false, lineSmoothOn = false, wireOn = false;
  Bool clipOn = false, clipAllowed = true, scissor = false, linearClampPreset = true;
  Byte colorWriteMask[4] = {0x0F, 0x0F, 0x0F, 0x0F};
  Byte stencilMode = 0, stencilRefValue = 0, depthBiasMode = 0;
  Int depthFuncValue = 4;  // LESSEQUAL
  SamplerStates sampler{SAMPLE_LINEAR, SAMPLE_LINEAR, SAMPLE_LINEAR, ADDRESS_CLAMP, 1};
  Flt lodBias0 = 0;
  RectI viewport{{0, 0}, {0, 0}};
  Rect clipRect{{0, 0}, {0, 0}};
  Color blendFactor{0, 0, 0, 0};
  RectI scissorRect{{0, 0}, {0, 0}};
  Byte stencilConfigured = 0;
  Bool notIntel = true;
  const VtxDecl *vtxDeclCurrent = nullptr;
  // Settings the default sampler preset reads: anisotropy level and linear mip filtering.
  Byte texFilter = 8;
  Bool texMipFilter = true;
  // Setter calls since the start: those that changed a state (or that a reset or invalidate
  // forced), issued to the device when one is installed, and those the cache answered alone,
  // the value unchanged (the GL device's frame record reads them).
  struct StateCallCounts {
    Long issued = 0, skipped = 0;
  } stateCalls;

 private:
  void samplerPreset(const SamplerStates &preset);
  // Whether a setter goes on with its value (same: the cached one): false, counted as skipped,
  // when it is the same and no reset forces it; else true, counted as issued.
  Bool changes(Bool same);
  Bool force_ = false;  // resetStates: every setter issues
};
}  // namespace XN
