// The screen fade: a copy of the last frame drawn over the next frames, fading out.
#include "services/Time.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "image/ImageMode.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
void Display::fadeClear() {
  fadeImage.del();
  fadePending = false;
  // The zero duration is not divided by, since fadeUpdate returns early while there is no image.
  fadeDuration = fadeProgress = 0;
}

Bool Display::fadeCapture(const VecI2 &size) {
  // Cleared before the image is created, so a failed creation is not tried again on every frame.
  fadePending = false;
  fadeProgress = 0;
  if (!fadeImage.createTry(size.x, size.y, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, false)) return false;
  Renderer.mainColor.copyHw(fadeImage, true);
  return true;
}

void DisplayDriver::setFade(Flt time, Bool now) {
  Display &d = D;
  SyncLocker locker(d.lock);
  if (!(time > 0)) {
    d.fadeClear();
    return;
  }
  d.fadeDuration = time;
  if (!now) {
    // Only a request: fadeDraw takes the copy at its end, once mainColor exists.
    d.fadePending = true;
    return;
  }
  if (Renderer.mainColor.hw()) d.fadeCapture(VecI2(Renderer.mainColor.size().x, Renderer.mainColor.size().y));
}

void DisplayDriver::fadeUpdate() {
  Display &d = D;
  if (!d.fadeImage.hw()) return;
  // A step of 0.1 s in a fade of 0.5 s adds 0.2 to the progress.
  d.fadeProgress += Flt(Time.delta) / d.fadeDuration;
  if (d.fadeProgress >= 1) d.fadeClear();
}

void DisplayDriver::fadeDraw() {
  Display &d = D;
  if (d.fadeImage.hw() && MainShader.drawA) {
    if (ShaderParam *p = FindShaderParam("Step")) p->set(1 - d.fadeProgress);
    MainShader.drawA->draw(&d.fadeImage);
  }
  // Comes after the draw above, because the capture replaces fadeImage and sets the progress back
  // to 0.
  if (d.fadePending && Renderer.mainColor.hw()) d.fadeCapture(d.resolution());
}
}  // namespace XN
