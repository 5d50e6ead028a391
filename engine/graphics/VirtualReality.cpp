// The editor build's installable head-mounted display interface: its default, the GUI size fit
// and VR's calls into the installed interface.
#include <algorithm>

#include "geometry/RectCuts.h"
#include "graphics/Display.h"
#include "graphics/DisplayUsers.h"
#include "graphics/VR.h"
#include "graphics/VirtualRealityApi.h"
#include "image/Image.h"

namespace XN {
Matrix VirtualRealityApi::headMatrix() { return VR.matrices[0]; }

VirtualRealityApi &DefaultVirtualRealityApi() {
  static VirtualRealityApi none;
  return none;
}

void FitGuiSize(Int &w, Int &h) {
  if (Int m = D.maxTexSize) {
    if (w > m) h = Int(Dbl(m) / w * h + 0.5), w = m;
    if (h > m) w = Int(Dbl(m) / h * w + 0.5), h = m;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
}

Bool VrClass::createResources() {
  if (!D.created() || !active()) return true;
  FitGuiSize(guiSize.x, guiSize.y);
  if (!api->createResources()) {
    shut();
    return false;
  }
  // The renderer takes its frame's target from frameImage each frame, so the interface's image
  // serves from the next frame on; the sizes that follow the window and the cursor's clip are
  // renewed for it. Without an active interface nothing changed, so nothing is renewed.
  SyncLocker locker(D.lock);
  D.aspectUpdate();
  DisplayUsers.used().windowRefreshed();
  return true;
}

Bool VrClass::init() {
  if (D.created() && active()) {
    if (!api->init()) {
      shut();
      return false;
    }
    guiDrawn = false;
  }
  return createResources();
}

void VrClass::release() {
  guiDrawn = false;
  api->release();
}

void VrClass::draw() {
  const Rect window(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
  const Image *gui = guiDrawn ? api->guiImage() : nullptr;
  if (gui) {
    Rect rect;
    gui->drawPart(FitRect(rect, guiAspect > 0 ? guiAspect : D.w / D.h, window, 1), guiTexRect);
  } else if (guiDraw) {
    guiDraw();
  }
  if (const Image *mirror = drawMirror ? api->mirrorImage() : nullptr)
    if (mirror->size().x > 0 && mirror->size().y > 0) mirror->drawFs(0, 0);
}
}  // namespace XN
