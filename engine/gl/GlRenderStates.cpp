/*
 * Turns the renderer's numbered modes into GL calls. Blending, stencil and depth bias use the mode
 * as an index into constant tables and issue that row; the other states map a flag, rectangle or
 * enum value directly. Sampler presets become descriptions, for which the device's cache gives
 * sampler objects that are then bound through the unit bookkeeping. Only blending remembers what
 * it issued; fixedStates resets that memory and sets the clockwise front face that culling and the
 * per-face stencil rows count on.
 */
#include "gl/GlRenderStates.h"

#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlStart.h"

namespace XN {
namespace {
// Blend factors of each ALPHA_MODE: colour source and destination, then the separate alpha pair
// (0, 0: the colour pair serves alpha too, as without SEPARATEALPHABLENDENABLE).
struct BlendRow {
  GLenum src, dst, srcAlpha, dstAlpha;
};
constexpr GLenum SrcA = GL_SRC_ALPHA, InvSrcA = GL_ONE_MINUS_SRC_ALPHA, InvDstA = GL_ONE_MINUS_DST_ALPHA, One = GL_ONE,
                 Zero = GL_ZERO, Factor = GL_CONSTANT_COLOR;
constexpr BlendRow BlendRows[] = {
    {0, 0, 0, 0},                                                   // ALPHA_NONE: blending off
    {SrcA, InvSrcA, InvDstA, One},                                  // ALPHA_BLEND
    {SrcA, InvSrcA, Zero, InvSrcA},                                 // ALPHA_BLEND_DEC
    {One, One, 0, 0},                                               // ALPHA_ADD
    {GL_DST_COLOR, Zero, 0, 0},                                     // ALPHA_MUL
    {One, InvSrcA, InvDstA, One},                                   // ALPHA_MERGE
    {SrcA, One, Zero, One},                                         // ALPHA_ADD_KEEP
    {One, One, Zero, One},                                          // ALPHA_ADDX
    {SrcA, InvSrcA, Factor, InvSrcA},                               // ALPHA_BLEND_FACTOR
    {One, One, Factor, One},                                        // ALPHA_ADD_FACTOR
    {SrcA, Zero, One, Zero},                                        // ALPHA_BLEND_SET
    {Factor, GL_ONE_MINUS_CONSTANT_COLOR, 0, 0},                    // ALPHA_FACTOR
    {One, Zero, One, One},                                          // ALPHA_SET_ADD_ALPHA
    {GL_ONE_MINUS_DST_COLOR, Zero, 0, 0},                           // ALPHA_INVERT
    {Factor, GL_ONE_MINUS_SRC_COLOR, 0, 0},                         // ALPHA_FACTOR_INV_COLOR
    {Factor, GL_ONE_MINUS_SRC_COLOR, Zero, InvSrcA},                // ALPHA_FACTOR_INV_COLOR_DEC
};
// alpha uses the mode as the index, so the rows must stand in the enum's order; this catches a
// missing row, but not two swapped ones.
static_assert(sizeof(BlendRows) / sizeof(BlendRows[0]) == ALPHA_NUM);

// Stencil modes 1-11: read mask, write mask, function, then the depth-fail and pass operations
// of front (clockwise) and back (Direct3D's counter-clockwise) faces.
struct StencilRow {
  GLuint mask, writeMask;
  GLenum func, zfailFront, zfailBack, passFront, passBack;
};
constexpr GLenum Keep = GL_KEEP, Replace = GL_REPLACE;
constexpr StencilRow StencilRows[] = {
    {0, 0, 0, 0, 0, 0, 0},                                               // 0: stencil off
    {0xFFFFFFFF, 0xFFFFFFFF, GL_ALWAYS, Keep, Keep, Replace, Replace},  // 1
    {128, 0, GL_EQUAL, Keep, Keep, Keep, Keep},                         // 2
    {64, 64, GL_ALWAYS, Keep, Keep, Replace, Replace},                  // 3
    {64, 0, GL_EQUAL, Keep, Keep, Keep, Keep},                          // 4
    {32, 32, GL_ALWAYS, Keep, Keep, Replace, Replace},                  // 5
    {32, 0, GL_EQUAL, Keep, Keep, Keep, Keep},                          // 6
    {31, 31, GL_ALWAYS, Keep, Keep, Replace, Replace},                  // 7
    {31, 31, GL_EQUAL, Keep, Keep, Keep, Keep},                         // 8
    {31, 31, GL_ALWAYS, GL_INCR, GL_DECR, Keep, Keep},                  // 9
    {31, 31, GL_ALWAYS, Keep, Keep, GL_DECR, GL_INCR},                  // 10
    {15, 0, GL_EQUAL, Keep, Keep, Keep, Keep},                          // 11: the reference's low four bits (0 in every draw list's)
};
static_assert(sizeof(StencilRows) / sizeof(StencilRows[0]) == STENCIL_MODES);

// Depth-bias modes 0-3: Direct3D's DEPTHBIAS and SLOPESCALEDEPTHBIAS.
struct BiasRow {
  Flt bias, slope;
};
constexpr BiasRow BiasRows[] = {{0, 0}, {0, 2.0f}, {-7e-8f, -1.0f}, {-1.4e-7f, -0.0036f}};
static_assert(sizeof(BiasRows) / sizeof(BiasRows[0]) == DEPTH_BIAS_MODES);

void Toggle(GLenum cap, Bool on) { on ? Gl->Enable(cap) : Gl->Disable(cap); }

// filter acts within a mip level, mip_filter between levels: a point filter with a linear mip
// filter gives GL_NEAREST_MIPMAP_LINEAR.
GLenum FilterOf(Int filter, Bool mips, Int mip_filter) {
  Bool linear = filter != SAMPLE_POINT;  // anisotropic filtering samples linearly too
  if (!mips) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip_filter == SAMPLE_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}
}  // namespace

void GlRenderStates::fixedStates() {
  Gl->Enable(GL_DITHER);
  Gl->FrontFace(GL_CW);
  Gl->BlendEquation(GL_FUNC_ADD);  // every blend mode adds
  GlSamplerDesc vertex_textures;
  // Replaces the description's mipmapped default, so these units sample the base level only; the
  // magnification filter and wraps keep their defaults.
  vertex_textures.minFilter = GL_LINEAR;
  UInt sampler = GlDev.samplers.get(vertex_textures);
  // Forgetting comes before the binds, so units 16-19 end up known while the others are bound
  // again at the next apply if they have a wish.
  GlSamplerUnitsForget();
  for (Int unit = 16; unit < 20; unit++) GlSamplerUnitBind(unit, sampler);
  // Matches neither 0 nor 1, so the next alpha call issues GL_BLEND whatever the mode.
  blendOn_ = -1;
}

void GlRenderStates::alpha(Byte mode) {
  Int on = mode != ALPHA_NONE;
  if (on != blendOn_) {
    blendOn_ = on;
    Toggle(GL_BLEND, on);
  }
  // With blending off the factors have no effect; the next blending mode sends its own.
  if (!on) return;
  const BlendRow &row = BlendRows[mode];
  // GL_ZERO is 0, so a row with both alpha factors zero reads as having no alpha pair: ALPHA_ADD
  // sends One, One for alpha too, while ALPHA_ADDX sends Zero, One.
  Bool separate = row.srcAlpha || row.dstAlpha;
  Gl->BlendFuncSeparate(row.src, row.dst, separate ? row.srcAlpha : row.src, separate ? row.dstAlpha : row.dst);
}

void GlRenderStates::alphaFactor(const Color &factor) {
  Gl->BlendColor(factor.r / 255.0f, factor.g / 255.0f, factor.b / 255.0f, factor.a / 255.0f);
}

// GL takes the slope first and the constant second, the reverse of the row. Mode 2 sends a slope
// of -1 and about -1.17 units (-7e-8 x 16777216); mode 0 turns the offset off and sends zeros.
void GlRenderStates::depthBias(Byte mode) {
  Toggle(GL_POLYGON_OFFSET_FILL, mode != 0);
  Gl->PolygonOffset(BiasRows[mode].slope, BiasRows[mode].bias * 16777216.0f);
}

// max is exclusive: corners (10, 20) and (110, 70) give a box of 100 by 50 at (10, 20).
void GlScissorRect(const RectI &r) { Gl->Scissor(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y); }
void GlScissorTest(Bool on) { Toggle(GL_SCISSOR_TEST, on); }
// Bits 1, 2, 4 and 8 are red, green, blue and alpha: mask 7 writes colour and keeps the target's
// alpha.
void GlColorWrite(Byte mask, Byte target) {
  Gl->ColorMaski(target, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}
void GlDepthWrite(Bool on) { Gl->DepthMask(on ? GL_TRUE : GL_FALSE); }
// Mode 0 can't go through the table, as its row has a write mask of 0, which would block every
// stencil bit; mode 3 gives 64.
UInt GlStencilWriteMask(Byte configured) {
  return configured > 0 && configured < STENCIL_MODES ? StencilRows[configured].writeMask : 0xFFFFFFFF;
}

void GlRenderStates::scissorRect(const RectI &r) { GlScissorRect(r); }
void GlRenderStates::scissorTest(Bool on) { GlScissorTest(on); }
void GlRenderStates::colorWrite(Byte mask, Byte target) { GlColorWrite(mask, target); }

// With clockwise faces as the front, counter-clockwise ones are GL's back faces, so CULL_CCW drops
// GL_BACK.
void GlRenderStates::cull(CULL_MODE mode) {
  Toggle(GL_CULL_FACE, mode != CULL_NONE);
  if (mode != CULL_NONE) Gl->CullFace(mode == CULL_CCW ? GL_BACK : GL_FRONT);
}

void GlRenderStates::depth(Bool on) { Toggle(GL_DEPTH_TEST, on); }
// func counts from 1 in the order of GL's consecutive comparison constants, from never to always:
// 1 gives GL_NEVER, 4 gives GL_LEQUAL and 8 gives GL_ALWAYS.
void GlRenderStates::depthFunc(Int func) { Gl->DepthFunc(GL_NEVER + GLenum(func - 1)); }
void GlRenderStates::depthWrite(Bool on) { GlDepthWrite(on); }
void GlRenderStates::lineSmooth(Bool on) { Toggle(GL_LINE_SMOOTH, on); }

namespace {
// Every address mode but ADDRESS_CLAMP repeats. Depth compare, bias and border keep the
// description's defaults, so equal stage states give equal bytes and share one sampler object.
GlSamplerDesc StageSamplerDesc(const StageSampler &states) {
  GlSamplerDesc desc;
  desc.minFilter = FilterOf(states.minFilter, true, states.mipFilter);
  desc.magFilter = states.magFilter == SAMPLE_POINT ? GL_NEAREST : GL_LINEAR;
  for (Int i = 0; i < 3; i++) desc.wrap[i] = states.address[i] == ADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  // Clamping before the lookup lets requests above the limit share an object: with a limit of 8,
  // both 12 and 16 become 8.
  desc.anisotropy = Flt(states.anisotropy) < GlDev.caps.maxAnisotropy ? Flt(states.anisotropy) : GlDev.caps.maxAnisotropy;
  return desc;
}

StageSampler PresetStages(const SamplerStates &preset) {
  return {preset.minFilter, preset.magFilter, preset.mipFilter, {preset.address, preset.address, preset.address}, preset.anisotropy};
}
}  // namespace

UInt GlStageSampler(const StageSampler &states) { return GlDev.samplers.get(StageSamplerDesc(states)); }

void GlRenderStates::samplers(const SamplerStates &preset) {
  UInt sampler = GlStageSampler(PresetStages(preset));
  // Binding also overwrites each unit's wish; an older wish left in place would replace the preset
  // at the next apply.
  for (Int unit = 15; unit >= 0; unit--) GlSamplerUnitBind(unit, sampler);
}

// The bias is part of the description, so a biased preset gets an object of its own and the one
// shared by the other units stays unbiased. Only unit 0 is rebound.
void GlRenderStates::samplerLodBias(const SamplerStates &preset, Flt bias) {
  GlSamplerDesc desc = StageSamplerDesc(PresetStages(preset));
  desc.lodBias = bias;
  GlSamplerUnitBind(0, GlDev.samplers.get(desc));
}

void GlRenderStates::stencil(Bool on) { Toggle(GL_STENCIL_TEST, on); }

// The stencil-fail operation is GL_KEEP for both faces; the row supplies the other two. For
// example, mode 3 with ref 64 sets bit 64 where the depth test passes, and mode 4 with ref 64 then
// draws only where that bit is set.
void GlRenderStates::stencilMode(Byte mode, Byte ref) {
  const StencilRow &row = StencilRows[mode];
  // This mask limits stencil clears as well as draws, so it outlives the draw that needed it until
  // another mode or caller sets it.
  Gl->StencilMask(row.writeMask);
  Gl->StencilFuncSeparate(GL_FRONT_AND_BACK, row.func, ref, row.mask);
  Gl->StencilOpSeparate(GL_FRONT, GL_KEEP, row.zfailFront, row.passFront);
  Gl->StencilOpSeparate(GL_BACK, GL_KEEP, row.zfailBack, row.passBack);
}

// Mode 0 has no function to repeat, so nothing is issued; stencilMode brings its own reference
// later.
void GlRenderStates::stencilRef(Byte configured, Byte ref) {
  // GL keeps the reference with the function: the configured mode's function and mask again.
  if (configured > 0 && configured < STENCIL_MODES)
    Gl->StencilFuncSeparate(GL_FRONT_AND_BACK, StencilRows[configured].func, ref, StencilRows[configured].mask);
}

void GlRenderStates::viewport(const RectI &r) { Gl->Viewport(r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y); }
void GlRenderStates::wire(Bool on) { Gl->PolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL); }

// Only bit 0 counts: mask 3 enables plane 0, and mask 2 disables it.
void GlRenderStates::clipPlaneEnable(Byte mask) {
  if (mask & 1)
    Gl->Enable(GL_CLIP_DISTANCE0);
  else
    Gl->Disable(GL_CLIP_DISTANCE0);
}
}  // namespace XN
