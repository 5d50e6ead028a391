// Motion blur: the screen motion of the frame's pixels (the camera's, or the velocity buffer's)
// into the quarter-size blur pair, spread and smoothed by the motion level, and the source
// blurred along it into the destination. Without the file's techniques the source is copied.
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "mesh/Material.h"
#include "renderer/EffectPasses.h"
#include "shader/EffectShaders.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::motionBlur(ImageRT *src, Image *dst, Bool dither) {
  if (!src || !dst) return;
  ShaderMotionBlur.load();
  const ShaderMotionBlurClass &s = ShaderMotionBlur;
  D.alpha(ALPHA_NONE);
  Bool clamp = !D.view.full, vel = velocity.data() != nullptr;
  ShaderTech *convert = vel ? (clamp ? s.mblurConvertHC : s.mblurConvertH) : (clamp ? s.mblurConvertC : s.mblurConvert);
  ShaderTech *blur = s.mblur[D.motionVariant ? 1 : 0][clamp][EffectDither(dither, *src, nullptr, *dst)];
  if (!convert || !blur || !linearDepth) {
    EffectDraw(*dst, MainShader.draw, *src);
    velocity.clear();
    return;
  }
  VecI2 size = EffectTargetSize(D.resolution(), D.renderRes, 2);
  for (ImageRTPtr &t : blurQuarter) t.get(size.x, size.y, RT_RGBA, 1);
  ImageRT &a = *blurQuarter[0], &b = *blurQuarter[1];
  Int quality = D.shaderModel == SM_2 ? 0 : D.motionLevel();
  if (clamp) EffectClampSet(*src);
  // The motion of every pixel.
  if (!vel) SetVelShader(Vec(0, 0, 0));
  const Image *pos = MainShader.pos->image;
  MainShader.pos->image = linearDepth.data();
  MainShader.col2->image = velocity.data();
  set(&a, nullptr, nullptr, nullptr, nullptr, false);
  if (D.stereo()) {
    for (Int e = 1; e >= 0; e--) {
      eyeSetup(e);  // the eye's view rebuilds its positions
      convert->draw(nullptr, &D.viewEyeRect[e]);
    }
    eyeEnd();
  } else {
    Vec2 wide = D.pixelToScreenSize(Vec2(80, 80));
    Rect r({-D.w - wide.x, -D.h - wide.y}, {D.w + wide.x, D.h + wide.y});
    convert->draw(nullptr, &r);
  }
  MainShader.col2->image = nullptr;
  velocity.clear();
  // Spread to the pixels around moving ones, and smoothed.
  EffectDraw(b, quality > 0 ? s.overlapXH : s.overlapX, a);
  EffectDraw(a, quality > 0 ? s.overlapYH : s.overlapY, b);
  ImageRT *motion = &a;
  if (quality >= 2) {
    ShaderTech *leak = quality == 3 ? (clamp ? s.leakRemoveHC : s.leakRemoveH) : (clamp ? s.leakRemoveC : s.leakRemove);
    EffectDraw(b, leak, a);
    motion = &b;
  }
  // The source along it.
  MainShader.col1->image = motion;
  MaterialClear();
  set(dst, nullptr, nullptr, nullptr, nullptr, false);
  blur->draw(src);
  MainShader.col1->image = nullptr;
  MainShader.pos->image = pos;
  for (ImageRTPtr &t : blurQuarter) t.clear();
}
}  // namespace XN
