/*
 * Filters render-state changes so that the device hears mostly of real ones. A setter typically
 * passes its comparison to changes, stores the value, then calls the device if there is one; the
 * stored value is thus right even with no device. Scissoring, depth and stencil combine several
 * fields, so their setters depend on each other and on order. resetStates replays everything
 * through the same setters with force_ set, which makes changes let equal values through.
 */
#include "graphics/RenderStates.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "graphics/ShaderImage.h"

namespace XN {
namespace {
Bool SameStateRect(const Rect &a, const Rect &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
Bool SameStateRectI(const RectI &a, const RectI &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
// A byte comparison works because the struct is five Ints, with no padding between them.
Bool SamePreset(const SamplerStates &a, const SamplerStates &b) { return std::memcmp(&a, &b, sizeof(SamplerStates)) == 0; }
}  // namespace

// Also does the counting, so a setter calls it once for each state it decides on.
Bool RenderStates::changes(Bool same) {
  if (same && !force_) {
    stateCalls.skipped++;
    return false;
  }
  stateCalls.issued++;
  return true;
}

Byte RenderStates::alpha(Byte mode) {
  Byte previous = alphaMode;
  if (!changes(mode == alphaMode)) return previous;
  alphaMode = mode;
  if (device && mode < ALPHA_NUM) device->alpha(mode);
  return previous;
}

void RenderStates::alphaFactor(const Color &factor) {
  if (!changes(std::memcmp(&factor, &blendFactor, sizeof(Color)) == 0)) return;
  blendFactor = factor;
  if (device) device->alphaFactor(factor);
}

void RenderStates::depthBias(Byte mode) {
  if (!changes(mode == depthBiasMode)) return;
  depthBiasMode = mode;
  if (device && mode < DEPTH_BIAS_MODES) device->depthBias(mode);
}

void RenderStates::clip(const Rect *rect) {
  Bool was = clipOn;
  if (rect) {
    // This return comes before changes, so force_ does not get past it; resetStates clears clipOn
    // first for that reason.
    if (clipOn && SameStateRect(*rect, clipRect)) return;
    RectI p = screenToTargetPixels ? screenToTargetPixels(*rect)
                            : RectI{{Int(rect->min.x), Int(rect->min.y)}, {Int(rect->max.x), Int(rect->max.y)}};
    // True when at least one edge lies within the target. On an 800 x 600 target, (0, 0)-(800,
    // 600) cuts nothing off, so clipping is turned off and clipRect keeps its old value.
    Bool inside = p.min.x > 0 || p.min.y > 0 || p.max.x < targetSize.x || p.max.y < targetSize.y;
    if (inside) {
      clipRect = *rect;
      // An empty rectangle clips everything: the scissor lies outside the target.
      if (p.min.x >= p.max.x || p.min.y >= p.max.y)
        p = RectI{{targetSize.x + 1, targetSize.y + 1}, {targetSize.x + 1, targetSize.y + 1}};
      scissorRect = p;
      if (device) device->scissorRect(p);
    }
    clipOn = inside;
  } else {
    clipOn = false;
  }
  // Only an on/off flip needs the scissor test changed; a new rectangle has already gone to the
  // device above.
  if (clipOn != was) clipApply();
}

void RenderStates::clipAllow(Bool allow) {
  if (!changes(allow == clipAllowed)) return;
  clipAllowed = allow;
  clipApply();
  if (allow && device) device->scissorRect(scissorRect);
}

// The scissor test is on only when a rectangle is set and clipping is allowed, so disallowing it
// keeps the rectangle for later.
void RenderStates::clipApply() {
  Bool on = clipOn && clipAllowed;
  if (!changes(on == scissor)) return;
  scissor = on;
  if (device) device->scissorTest(on);
}

void RenderStates::colorWrite(Byte mask, Byte target) {
  // The target is tested first, which keeps the array index within 0-3.
  if (target > 3 || !changes(mask == colorWriteMask[target])) return;
  colorWriteMask[target] = mask;
  if (device) device->colorWrite(mask, target);
}

void RenderStates::cull(Bool on) {
  if (!changes(on == cullOn)) return;
  cullOn = on;
  // The cached value is just on or off, while the face culled is looked up at issue time. If
  // cullValue starts to answer differently, cull(true) is skipped as unchanged until
  // invalidate(STATE_CULL).
  if (device) device->cull(on ? (cullValue ? cullValue() : CULL_CCW) : CULL_NONE);
}

void RenderStates::depthDefaults() {
  depthWrite(true);
  depthLocked = false;
  depthFunc(4);
}

void RenderStates::depthTestOnly(Bool less_equal) {
  // Must come before the lock, which makes depth ignore its argument. If a lock is already held,
  // the test stays as it was. Function 5 is GREATER: it passes only behind what is already drawn.
  depth(true);
  depthLocked = true;
  depthWrite(false);
  depthFunc(less_equal ? 4 : 5);
}

void RenderStates::depth(Bool on) {
  // Under a lock the call is dropped whole: nothing is stored for after the unlock, and neither
  // counter moves.
  if (depthLocked || !changes(on == depthOn)) return;
  depthOn = on;
  if (device) device->depth(on);
}

void RenderStates::depthFunc(Int func) {
  if (!changes(func == depthFuncValue)) return;
  depthFuncValue = func;
  if (device && func >= 1 && func <= 8) device->depthFunc(func);
}

void RenderStates::depthLock(Bool on) {
  depth(on);
  depthLocked = true;
}

void RenderStates::depthUnlock() { depthLocked = false; }

Bool RenderStates::depthWrite(Bool on) {
  Bool previous = depthWriteOn;
  if (!changes(on == depthWriteOn)) return previous;
  depthWriteOn = on;
  if (device) device->depthWrite(on);
  return previous;
}

Bool RenderStates::lineSmooth(Bool on) {
  Bool previous = lineSmoothOn;
  if (!changes(on == lineSmoothOn)) return previous;
  lineSmoothOn = on;
  // The request is stored on Intel adapters too, so the returned previous value stays consistent
  // for callers that restore it.
  if (device && notIntel) device->lineSmooth(on);
  return previous;
}

void RenderStates::samplerPreset(const SamplerStates &preset) {
  if (!changes(SamePreset(preset, sampler))) return;
  sampler = preset;
  if (!device) return;
  device->samplers(preset);
  // Sent after samplers, whose preset has no bias field, so that stage 0 keeps its bias across
  // preset changes.
  if (lodBias0 != 0) device->samplerLodBias(preset, lodBias0);
}

void RenderStates::samplerLodBias(Flt bias) {
  if (!changes(bias == lodBias0)) return;
  lodBias0 = bias;
  if (device) device->samplerLodBias(sampler, bias);
}

void RenderStates::samplerLinearClamp() {
  linearClampPreset = true;
  samplerPreset({SAMPLE_LINEAR, SAMPLE_LINEAR, SAMPLE_LINEAR, ADDRESS_CLAMP, 1});
}

void RenderStates::samplerDefault() {
  linearClampPreset = false;
  samplerPreset({texFilter > 1 ? SAMPLE_ANISOTROPIC : SAMPLE_LINEAR, texFilter ? SAMPLE_LINEAR : SAMPLE_POINT,
                 texMipFilter ? SAMPLE_LINEAR : SAMPLE_POINT, ADDRESS_WRAP, texFilter > 1 ? Int(texFilter) : 1});
}

void RenderStates::stencil(Byte mode) {
  if (!changes(mode == stencilMode)) return;
  stencilMode = mode;
  if (device) device->stencil(mode != 0);
  // stencilConfigured outlives mode 0: going 3, 0, 3 configures mode 3 once and afterwards only
  // switches the test. A reference changed in between still arrives, because stencilRef addresses
  // the configured mode.
  if (mode == 0 || mode >= STENCIL_MODES || (!force_ && mode == stencilConfigured)) return;
  stencilConfigured = mode;
  if (device) device->stencilMode(mode, stencilRefValue);
}

void RenderStates::stencilRef(Byte ref) {
  if (!changes(ref == stencilRefValue)) return;
  stencilRefValue = ref;
  if (device) device->stencilRef(stencilConfigured, ref);
}

void RenderStates::viewportSet(const RectI &rect) {
  if (!changes(SameStateRectI(rect, viewport))) return;
  viewport = rect;
  if (device) device->viewport(rect);
}

void RenderStates::wire(Bool on) {
  if (!changes(on == wireOn)) return;
  wireOn = on;
  if (device) device->wire(on);
}

void RenderStates::resetStates() {
  InvalidateTextureBindings();
  force_ = true;
  samplerLinearClamp();
  // The steps below overwrite clipOn, depthLocked and the stencil mode, so the values to restore
  // are read from this copy.
  RenderStates copy = *this;
  if (device) device->fixedStates();
  // A held lock would make depth return without issuing; it is put back right after.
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
  // Clipping is allowed and clipOn cleared so that clip converts the saved rectangle afresh and
  // sends it. clipApply then issues the test even if clipOn did not flip, and the saved permission
  // comes last.
  clipAllow(true);
  clipOn = false;
  clip(copy.clipOn ? &copy.clipRect : nullptr);
  clipApply();
  clipAllow(copy.clipAllowed);
  for (Byte target = 0; target < 4; target++) colorWrite(copy.colorWriteMask[target], target);
  viewportSet(copy.viewport);
  // Replaces a stencilConfigured left from before the reset, which would let stencil skip
  // configuring that mode later. With a saved mode of 0, the test ends off and mode 2 stays
  // configured.
  stencil(1);
  stencil(2);
  stencil(copy.stencilMode);
  stencilRef(copy.stencilRefValue);
  force_ = false;
}

void RenderStates::invalidate(RENDER_STATE state) {
  force_ = true;
  switch (state) {
    case STATE_CULL: cull(cullOn); break;
  }
  force_ = false;
}

void RenderStates::detectGpuVendor(CChar8 *device_name) {
  notIntel = true;
  if (!device_name) return;
  for (const char *p = device_name; *p; p++) {
    Bool starts = p == device_name || !std::isalnum(static_cast<unsigned char>(p[-1]));
    // Matches a whole word, so "Intel" followed by a space or bracket counts and "Intelx" does
    // not. After a five-letter match, p[5] is at the latest the terminating zero.
    if (starts && strncasecmp(p, "intel", 5) == 0 && !std::isalnum(static_cast<unsigned char>(p[5]))) {
      notIntel = false;
      return;
    }
  }
}
}  // namespace XN
