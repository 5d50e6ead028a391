// The end of the renderer's frame: a frame slot shown instead of the result, the effect queries,
// the resolve of multi-sampled colour, the post-process chain (PostChain.h) and the scene
// composed over the destination with combine.
#include <algorithm>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/ImageType.h"
#include "renderer/PostChain.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// Screen units have their origin at the centre, so the whole screen runs from -D.w to D.w and from
// -D.h to D.h.
Rect FullScreen() { return Rect({-D.w, -D.h}, {D.w, D.h}); }
Bool HasAlpha(const Image &image) { return ImageTypeRow(image.type()).a != 0; }
Bool IsHighPrecision(const Image &image) { return ImageTypeRow(image.type()).highPrecision != 0; }
void ImgSizeSet(const Image &image) {
  if (!MainShader.imgSize) return;
  Vec2 hw(Flt(image.hwSize().x), Flt(image.hwSize().y));
  // The texel size comes first and the size after it: a 1024 x 512 texture gives (1/1024, 1/512,
  // 1024, 512).
  MainShader.imgSize->set(Vec4(1 / hw.x, 1 / hw.y, hw.x, hw.y));
}
}  // namespace

// False means the slot is empty and nothing was shown. In stereo the slot only becomes the colour,
// which stereoOutput() later completes and shows; otherwise it is copied over the destination,
// unless it is the destination already.
Bool RendererClass::show(const ImageRTPtr &slot) {
  if (!slot) return false;
  if (D.stereo()) {
    color = slot;
  } else if (slot.data() != destination.data()) {
    slot->copyHwRect(*destination, true, FullScreen());
  }
  return true;
}

// With combine on and the colour being the destination itself, the scene has no image of its own
// to process. Each effect query below answers no in that case.
Bool RendererClass::postProcessSkippedNow() const { return combine && color.data() == destination.data(); }

// The passes draw with the main shader's techniques: none runs on a display without shaders.
Bool RendererClass::hasEyeAdaptation() const {
  // Both luminance images need a hardware surface; with one missing the effect is off.
  return D.eyeAdapt && lum[0].hw() && lum[1].hw() && MainShader.shader && !postProcessSkippedNow();
}

Bool RendererClass::hasBloom() const {
  if (!MainShader.shader || postProcessSkippedNow()) return false;
  // A set glow turns bloom on even with neutral settings. postProcess() therefore clears a glow
  // that can't be used before it asks this.
  return glow || (D.glowAllow && !BloomNeutral(D.bloomOriginal(), D.bloomScale(), D.bloomContrast()));
}

Bool RendererClass::hasMotionBlur() const {
  return D.motionMode() && !D.viewApplied.orthographic() && linearDepth && MainShader.shader && !postProcessSkippedNow();
}

Bool RendererClass::hasDepthOfField() const {
  return D.dofMode() && D.dofPower() > 0.0002f && linearDepth && MainShader.shader && !postProcessSkippedNow();
}

// Returns the mode that can really run, or 0. A mode whose techniques or lookup images are missing
// does not fall back to another: mode 3 without smaaSearch gives 0, not 1. Two or more samples
// also give 0, as the edges are smoothed already.
Int RendererClass::hasAntiAliasing(Int samples) const {
  if (samples >= 2 || postProcessSkippedNow()) return 0;
  MainShaderClass &m = MainShader;
  switch (D.antiAlias()) {
    case 1: return m.fxaa ? 1 : 0;
    case 2: return m.mlaaEdge && m.mlaaBlend && m.mlaa && mlaaArea ? 2 : 0;
    case 3: return m.smaaEdgeColor && m.smaaBlend && m.smaa && smaaArea && smaaSearch ? 3 : 0;
    default: return 0;
  }
}

// The two flags only keep what the colour has: asking for alpha on a type without it adds none. A
// missing or one-sample colour is left as it is, so callers need no test of their own.
void RendererClass::resolve(Bool keep_alpha, Bool keep_precision) {
  if (!color || color->samples() <= 1) return;
  ImageRT &c = *color;
  ImageRTPtr one;
  one.get(c.size().x, c.size().y, ResolveTargetType(keep_alpha && HasAlpha(c), keep_precision && IsHighPrecision(c)), 1);
  c.copyHwRect(*one, true, FullScreen());
  color = one;
}

void RendererClass::resolveToDestination() {
  resolve(true, true);
  // Only a colour narrower than the destination is enlarged: 960 against 1920 gets a new 1920-wide
  // target, while an equal or wider one stays. In stereo the colour keeps its size.
  if (D.stereo() || !color || color->size().x >= destination->size().x) return;
  ImageRT &d = *destination;
  ImageRTPtr scaled;
  scaled.get(d.size().x, d.size().y, IsHighPrecision(*color) ? RT_RGBA_F : RT_RGBA, 1);
  color->copyHw(*scaled, true);
  color = scaled;
}

// Blends the scene over what the destination already holds, by one of three routes: multi-sampled
// depth, a colour smaller than the destination, or a direct draw. The first two may go through an
// image of their own, which is then merged into the destination. On return the colour is the
// destination.
void RendererClass::combineResult() {
  MainShaderClass &m = MainShader;
  ImageRT &dest = *destination;
  ImageRTPtr result;
  Bool merge = false;
  if (depth->samples() > 1 && m.combineMS) {
    // Per sample where the depth finish marked edges (stencil 64), per pixel elsewhere.
    ImageRT &ds = *depth1s;
    // The target is bound together with depth1s, so the destination can be drawn into directly
    // only when its size and sample count match; otherwise a matching image stands in and is
    // merged afterwards.
    if (dest.size().x == ds.size().x && dest.size().y == ds.size().y && dest.samples() == ds.samples()) {
      result = destination;
    } else {
      result.get(ds.size().x, ds.size().y, RT_RGBA, Byte(ds.samples()));
      merge = true;
    }
    set(result.data(), nullptr, nullptr, nullptr, depth1s.data(), false);
    D.alpha(merge ? ALPHA_BLEND_SET : ALPHA_BLEND);
    D.stencil(4);
    D.stencilRef(64);
    sampleCountParam(depth->samples());
    if (m.colMS) m.colMS->image = color.data();
    m.combineMS->draw(color.data());
    D.stencilRef(0);
    if (color->samples() > 1) {
      // "Combine" samples one-sample images only; the samples of an unmarked pixel are alike, so
      // its first one stands for them.
      sampleCountParam(1);
      m.combineMS->draw(color.data());
    } else {
      m.combine->draw(color.data());
    }
    // The colour gives up its image at the end of this method, so the shader image must not go on
    // pointing to it.
    if (m.colMS) m.colMS->image = nullptr;
    D.stencil(0);
  } else if (color->size().x < dest.size().x) {
    // Combined at the scene's own size first, so that the enlarging happens once, in the merge
    // below, where the high-quality scaler can be used.
    result.get(color->size().x, color->size().y, RT_RGBA, 1);
    set(result.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_BLEND_SET);
    m.combine->draw(color.data());
    merge = true;
  } else {
    result = destination;
    if (dest.size().x < depth->size().x) {
      // Super-sampled: the coverage reduced on its own, then the colour with it.
      ImageRTPtr alpha;
      alpha.get(linearDepth->size().x, linearDepth->size().y, RT_ONE, 1);
      set(alpha.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      m.combineSSAlpha->draw(color.data());
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_BLEND);
      m.col1->image = alpha.data();
      m.combineSS->draw(color.data());
      // alpha is released at the end of this block, so its pointer has to leave the shader image
      // before that.
      m.col1->image = nullptr;
    } else {
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_BLEND);
      m.combine->draw(color.data());
    }
  }
  if (result.data() != destination.data()) {
    set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(merge ? ALPHA_MERGE : ALPHA_BLEND);
    ShaderTech *hq = D.dither ? m.drawTexHQD : m.drawTexHQ1;
    if (result->size().x < dest.size().x && D.upscaleHQ && hq) {
      ImgSizeSet(*result);
      hq->draw(result.data());
    } else {
      m.draw->draw(result.data());
    }
  }
  color = destination;
}

// Decides which effects run, gives them a source they can read, runs the planned passes with each
// output feeding the next, combines with the destination if asked, and delivers the result: to
// getResult_, to the stereo output or into the destination.
void RendererClass::postProcess() {
  // 1-2: what runs.
  if (!HasAlpha(*color) || !D.glowAllow || !D.glowAllowAlpha || postProcessSkippedNow()) glow = false;
  PostChainState s;
  s.eyeAdapt = hasEyeAdaptation();
  s.bloom = hasBloom();
  s.motionBlur = hasMotionBlur();
  s.depthOfField = hasDepthOfField();
  s.combine = combine && color.data() != destination.data();
  // An upscaled frame gets no dither from the effects, as the pattern would be enlarged with the
  // picture; the final draw can dither it instead.
  const Bool upscale = destination->size().x > color->size().x, effect_dither = D.dither && !upscale;
  VecI2 size(color->size().x, color->size().y);
  // Passes never work above the destination's size outside stereo: a 3840-wide colour for a
  // 1920-wide destination is processed at 1920, a 1280-wide one stays at 1280.
  if (!D.stereo()) size = VecI2(std::min(size.x, destination->size().x), std::min(size.y, destination->size().y));
  // 3: one sample, and never the back buffer as the passes' source.
  D.alpha(ALPHA_NONE);
  if (s.eyeAdapt || s.bloom || s.motionBlur || s.depthOfField || s.combine) {
    resolve(s.bloom, s.eyeAdapt || s.bloom);
    // resolve() does nothing to a colour that already has one sample, so it can still be the main
    // colour here and needs a copy.
    if (color.data() == &mainColor) {
      ImageRTPtr copy;
      copy.get(size.x, size.y, PostCopyTargetType(s.bloom, s.eyeAdapt, IsHighPrecision(*color)), 1);
      color->copyHw(*copy, true);
      color = copy;
    }
  }
  // 4-5: the passes.
  s.keepResult = upscale || getMode || D.stereo();
  // Read after the resolve and the copy above, because both can replace the colour.
  s.colorIsDestination = color.data() == destination.data();
  s.highPrecision = IsHighPrecision(*color);
  PostStep steps[4];
  const Int count = PostChainPlan(s, steps);
  Bool wrote = false;
  for (Int i = 0; i < count; i++) {
    const PostStep &step = steps[i];
    ImageRTPtr target = destination;
    if (!step.intoDestination) target.get(size.x, size.y, step.rtType, 1);
    wrote |= step.intoDestination;
    ImageRT *src = color.data(), *dst = target.data();
    switch (step.pass) {
      case POST_EYE_ADAPT: eyeAdapt(src, dst); break;
      case POST_BLOOM: bloom(src, dst, effect_dither); break;
      case POST_MOTION_BLUR: motionBlur(src, dst, effect_dither); break;
      case POST_DEPTH_OF_FIELD: depthOfField(src, dst, effect_dither); break;
    }
    // Until here color and target keep the images behind src and dst alive. Now the output becomes
    // the next pass's source and the old source is let go.
    color = target;
  }
  // 6.
  if (s.combine) combineResult();
  // 7.
  if (getMode) {
    resolve(true, true);
    getResult_ = color;
    return;
  }
  if (D.stereo()) return;
  // 8: the result into the destination.
  if (color.data() != destination.data()) {
    ImageRT &c = *color;
    // The main colour and multi-sampled images are copied, since the techniques below read an
    // ordinary one-sample image.
    if (&c == &mainColor || c.samples() > 1) {
      c.copyHwRect(*destination, true, FullScreen());
    } else {
      set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
      D.alpha(ALPHA_NONE);
      MainShaderClass &m = MainShader;
      ShaderTech *hq = D.dither ? m.drawTexHQRGBD : m.drawTexHQRGB;
      if (upscale && D.upscaleHQ && hq) {
        ImgSizeSet(c);
        hq->draw(&c);
      } else if (D.dither && IsHighPrecision(c) && m.dither) {
        m.dither->draw(&c);
      } else {
        if (m.step) m.step->set(1.0f);
        if (m.drawA) m.drawA->draw(&c);
      }
    }
  }
  // 9.
  color.clear();
  // Reached when no pass of the chain wrote the destination. Adding black leaves its colours as
  // they are, so the draw matters only for alpha.
  if (!wrote && destination.data() == effect[0].data() && effect[0]) {
    set(destination.data(), nullptr, nullptr, nullptr, nullptr, false);
    D.alpha(ALPHA_ADD);
    ShaderDrawColor(Vec4(0, 0, 0, 1));
  }
}
}  // namespace XN
