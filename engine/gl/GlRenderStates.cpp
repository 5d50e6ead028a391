#include "gl/GlRenderStates.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "gl/GlCalls.h"
#include "gl/GlSamplerCache.h"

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
static_assert(sizeof(BlendRows) / sizeof(BlendRows[0]) == ALPHA_NUM);

// Stencil modes 1-10: read mask, write mask, function, then the depth-fail and pass operations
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
};
constexpr Int StencilModes = sizeof(StencilRows) / sizeof(StencilRows[0]);

// Depth-bias modes 0-3: Direct3D's DEPTHBIAS and SLOPESCALEDEPTHBIAS.
struct BiasRow {
  Flt bias, slope;
};
constexpr BiasRow BiasRows[] = {{0, 0}, {0, 2.0f}, {-7e-8f, -1.0f}, {-1.4e-7f, -0.0036f}};

void Toggle(GLenum cap, Bool on) { on ? Gl->Enable(cap) : Gl->Disable(cap); }

Bool SameRect(const Rect &a, const Rect &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
Bool SameRectI(const RectI &a, const RectI &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
}  // namespace

Byte GlRenderStates::alpha(Byte mode) {
  Byte previous = alphaMode;
  if (!force_ && mode == alphaMode) return previous;
  alphaMode = mode;
  if (mode >= ALPHA_NUM) return previous;
  const BlendRow &row = BlendRows[mode];
  if (force_ || (mode != ALPHA_NONE) != blendOn_) {
    blendOn_ = mode != ALPHA_NONE;
    Toggle(GL_BLEND, blendOn_);
  }
  if (mode == ALPHA_NONE) return previous;
  Bool separate = row.srcAlpha || row.dstAlpha;
  Gl->BlendFuncSeparate(row.src, row.dst, separate ? row.srcAlpha : row.src, separate ? row.dstAlpha : row.dst);
  return previous;
}

void GlRenderStates::alphaFactor(const Color &factor) {
  if (!force_ && std::memcmp(&factor, &blendFactor, sizeof(Color)) == 0) return;
  blendFactor = factor;
  Gl->BlendColor(factor.r / 255.0f, factor.g / 255.0f, factor.b / 255.0f, factor.a / 255.0f);
}

void GlRenderStates::depthBias(Byte mode) {
  if (!force_ && mode == depthBiasMode) return;
  depthBiasMode = mode;
  if (mode >= sizeof(BiasRows) / sizeof(BiasRows[0])) return;
  Toggle(GL_POLYGON_OFFSET_FILL, mode != 0);
  Gl->PolygonOffset(BiasRows[mode].slope, BiasRows[mode].bias * 16777216.0f);
}

void GlRenderStates::clip(const Rect *rect) {
  Bool was = clipOn;
  if (rect) {
    if (clipOn && SameRect(*rect, clipRect)) return;
    RectI p = screenToPixel ? screenToPixel(*rect)
                            : RectI{{Int(rect->min.x), Int(rect->min.y)}, {Int(rect->max.x), Int(rect->max.y)}};
    Bool inside = p.min.x > 0 || p.min.y > 0 || p.max.x < targetSize.x || p.max.y < targetSize.y;
    if (inside) {
      clipRect = *rect;
      if (p.min.x >= p.max.x || p.min.y >= p.max.y) p = RectI{{targetSize.x + 1, targetSize.y + 1}, {targetSize.x + 1, targetSize.y + 1}};
      scissorRect = p;
      Gl->Scissor(p.min.x, p.min.y, p.max.x - p.min.x, p.max.y - p.min.y);
    }
    clipOn = inside;
  } else {
    clipOn = false;
  }
  if (clipOn != was) clipApply();
}

void GlRenderStates::clipAllow(Bool allow) {
  if (!force_ && allow == clipAllowed) return;
  clipAllowed = allow;
  clipApply();
  if (allow) Gl->Scissor(scissorRect.min.x, scissorRect.min.y, scissorRect.max.x - scissorRect.min.x, scissorRect.max.y - scissorRect.min.y);
}

void GlRenderStates::clipApply() {
  Bool on = clipOn && clipAllowed;
  if (!force_ && on == scissor) return;
  scissor = on;
  Toggle(GL_SCISSOR_TEST, on);
}

void GlRenderStates::colorWrite(Byte mask, Byte target) {
  if (target > 3 || (!force_ && mask == colorWriteMask[target])) return;
  colorWriteMask[target] = mask;
  Gl->ColorMaski(target, (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void GlRenderStates::cull(Bool on) {
  if (!force_ && on == cullOn) return;
  cullOn = on;
  Int value = on ? (cullValue ? cullValue() : 3) : 1;
  Toggle(GL_CULL_FACE, value != 1);
  if (value != 1) Gl->CullFace(value == 3 ? GL_BACK : GL_FRONT);
}

void GlRenderStates::depthDefaults() {
  depthWrite(true);
  depthLocked = false;
  depthFunc(4);
}

void GlRenderStates::depthTestOnly(Bool less_equal) {
  depth(true);
  depthLocked = true;
  depthWrite(false);
  depthFunc(less_equal ? 4 : 5);
}

void GlRenderStates::depth(Bool on) {
  if (depthLocked || (!force_ && on == depthOn)) return;
  depthOn = on;
  Toggle(GL_DEPTH_TEST, on);
}

void GlRenderStates::depthFunc(Int func) {
  if (!force_ && func == depthFuncValue) return;
  depthFuncValue = func;
  if (func >= 1 && func <= 8) Gl->DepthFunc(GL_NEVER + GLenum(func - 1));
}

void GlRenderStates::depthLock(Bool on) {
  depth(on);
  depthLocked = true;
}

void GlRenderStates::depthUnlock() { depthLocked = false; }

Bool GlRenderStates::depthWrite(Bool on) {
  Bool previous = depthWriteOn;
  if (!force_ && on == depthWriteOn) return previous;
  depthWriteOn = on;
  Gl->DepthMask(on ? GL_TRUE : GL_FALSE);
  return previous;
}

Bool GlRenderStates::lineSmooth(Bool on) {
  Bool previous = lineSmoothOn;
  if (!force_ && on == lineSmoothOn) return previous;
  lineSmoothOn = on;
  if (notIntel) Toggle(GL_LINE_SMOOTH, on);
  return previous;
}

void GlRenderStates::samplerLinearClamp() {
  linearClampPreset = true;
  GlSamplerDesc desc;
  desc.wrap[0] = desc.wrap[1] = desc.wrap[2] = GL_CLAMP_TO_EDGE;
  UInt sampler = GlSamplers.get(desc);
  for (Int unit = 15; unit >= 0; unit--) Gl->BindSampler(unit, sampler);
}

void GlRenderStates::stencil(Byte mode) {
  if (!force_ && mode == stencilMode) return;
  stencilMode = mode;
  Toggle(GL_STENCIL_TEST, mode != 0);
  if (mode == 0 || mode >= StencilModes || (!force_ && mode == stencilConfigured)) return;
  stencilConfigured = mode;
  const StencilRow &row = StencilRows[mode];
  Gl->StencilMask(row.writeMask);
  Gl->StencilFuncSeparate(GL_FRONT_AND_BACK, row.func, stencilRefValue, row.mask);
  Gl->StencilOpSeparate(GL_FRONT, GL_KEEP, row.zfailFront, row.passFront);
  Gl->StencilOpSeparate(GL_BACK, GL_KEEP, row.zfailBack, row.passBack);
}

void GlRenderStates::stencilRef(Byte ref) {
  if (!force_ && ref == stencilRefValue) return;
  stencilRefValue = ref;
  // GL keeps the reference with the function: the configured mode's function and mask again.
  const StencilRow &row = StencilRows[stencilConfigured < StencilModes ? stencilConfigured : 0];
  if (stencilConfigured) Gl->StencilFuncSeparate(GL_FRONT_AND_BACK, row.func, ref, row.mask);
}

void GlRenderStates::viewportSet(const RectI &rect) {
  if (!force_ && SameRectI(rect, viewport)) return;
  viewport = rect;
  Gl->Viewport(rect.min.x, rect.min.y, rect.max.x - rect.min.x, rect.max.y - rect.min.y);
}

void GlRenderStates::wire(Bool on) {
  if (!force_ && on == wireOn) return;
  wireOn = on;
  Gl->PolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
}

void GlRenderStates::resetStates() {
  samplerLinearClamp();
  GlRenderStates copy = *this;
  Gl->Enable(GL_DITHER);
  Gl->FrontFace(GL_CW);
  Gl->BlendEquation(GL_FUNC_ADD);  // every blend mode adds
  GlSamplerDesc vertex_textures;
  vertex_textures.minFilter = GL_LINEAR;
  for (Int unit = 16; unit < 20; unit++) Gl->BindSampler(unit, GlSamplers.get(vertex_textures));

  force_ = true;
  depthLocked = false;
  depth(copy.depthOn);
  depthLocked = copy.depthLocked;
  depthWrite(copy.depthWriteOn);
  depthFunc(copy.depthFuncValue);
  lineSmooth(copy.lineSmoothOn);
  wire(copy.wireOn);
  cull(copy.cullOn);
  depthBias(copy.depthBiasMode);
  alpha(copy.alphaMode);
  alphaFactor(copy.blendFactor);
  clipAllow(true);
  clipOn = false;
  clip(copy.clipOn ? &copy.clipRect : nullptr);
  clipApply();
  clipAllow(copy.clipAllowed);
  for (Byte target = 0; target < 4; target++) colorWrite(copy.colorWriteMask[target], target);
  viewportSet(copy.viewport);
  stencil(1);
  stencil(2);
  stencil(copy.stencilMode);
  stencilRef(copy.stencilRefValue);
  force_ = false;
}

void GlRenderStates::detectGpuVendor(CChar8 *renderer) {
  notIntel = true;
  if (!renderer) return;
  for (const char *p = renderer; *p; p++) {
    Bool starts = p == renderer || !std::isalnum(static_cast<unsigned char>(p[-1]));
    if (starts && strncasecmp(p, "intel", 5) == 0 && !std::isalnum(static_cast<unsigned char>(p[5]))) {
      notIntel = false;
      return;
    }
  }
}
}  // namespace XN
