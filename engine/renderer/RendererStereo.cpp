// The renderer's stereo output: the two eyes' picture completed with what was drawn over the
// main colour after the frame (the interface), then shown through the VR front-end's distortion
// output (graphics/VR.h): through the headset's lenses when one is connected, else as it is,
// the eyes side by side.
#include <algorithm>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void RendererClass::stereoOutput() {
  if (!D.stereo()) return;
  SyncLocker locker(D.lock);
  // The eyes' picture: the frame's colour (one sample), the current main colour (the state's
  // drawing over the frame) drawn over it; else a new target that takes it as it is.
  ImageRTPtr main = mainColorRef ? mainColorRef.data() : &mainColor;
  Byte previous;
  if (color) {
    if (color->samples() > 1) {
      ImageRTPtr one;
      one.get(color->size().x, color->size().y, RT_RGBA, 1);
      color->copyHw(*one, true);
      color = one;
    }
    previous = D.alpha(ALPHA_BLEND);
  } else {
    VecI2 res = D.resolution();
    color.get(std::max(res.x, D.renderRes.x), std::max(res.y, D.renderRes.y), RT_RGBA, 1);
    previous = D.alpha(ALPHA_NONE);
  }
  mainColorRef = color;
  set(color.data(), nullptr, nullptr, nullptr, nullptr, false);
  // The main colour into each half (eye 0 left), scaled by the stereo scale about the half's
  // centre moved by the eye's lens offset, as the eye's projection moved the frame's eyes (which
  // are in the colour already and are not drawn again): the interface sits where the eye's view
  // centre does. An offset of 1 is half the eye's width, a quarter of the screen's.
  if (ShaderTech *tech = MainShader.draw) {
    Flt scale = D.stereoFovScale();
    const Rect tex({0, 0}, {1, 1});
    for (Int i = 0; i < 2; i++) {
      Flt centre = (i ? D.w / 2 : -D.w / 2) + ProjMatrixEyeOffset[i] * D.w / 2;
      Rect half({i ? 0 : -D.w, -D.h}, {i ? D.w : 0, D.h});
      Rect rect({centre - D.w / 2 * scale, -D.h * scale}, {centre + D.w / 2 * scale, D.h * scale});
      D.clip(&half);
      tech->drawRT(main.data(), &rect, tex);
    }
    D.clip(nullptr);
  }
  mainColorRef = &mainColor;
  set(&mainColor, nullptr, nullptr, nullptr, &mainDepth, false);
  D.alpha(ALPHA_NONE);
  VR.setupDistortion(*color);
  D.alpha(previous);
  color.clear();
}
}  // namespace XN
