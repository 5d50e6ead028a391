// The mouse cursor's look: the system arrow, hidden, a cursor made from the custom image, or
// the custom image drawn by the engine.
#include <SDL2/SDL.h>

#include "services/ProcessCalls.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "graphics/VR.h"
#include "input/Mouse.h"
#include "input/MouseClip.h"

namespace XN {
namespace {
MouseClass::CursorBuilder Builder = nullptr;
MouseClass::CursorDrawer Drawer = nullptr;

void ShowArrow() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(SDL_ENABLE);
}
}  // namespace

// Returns the replaced hook so the caller can restore it. A cursor already built stays until
// cursorImage runs again.
MouseClass::CursorBuilder MouseClass::CursorBuilderSet(CursorBuilder builder) {
  CursorBuilder before = Builder;
  Builder = builder;
  return before;
}

MouseClass::CursorDrawer MouseClass::CursorDrawerSet(CursorDrawer drawer) {
  CursorDrawer before = Drawer;
  Drawer = drawer;
  return before;
}

// Repeating the same request costs no rebuild. Images are compared by pointer, so changed contents
// in the same image need a direct cursorImage call.
void MouseClass::cursor(const ImagePtr &image, const VecI2 &new_hotspot, Bool hardware) {
  if (image.get() == customCursor.get() && new_hotspot.x == hotspot.x && new_hotspot.y == hotspot.y && hardware == hardwareCursor)
    return;
  customCursor = image;
  hotspot = new_hotspot;
  hardwareCursor = hardware;
  cursorImage();
}

void MouseClass::cursorImage() {
  Bool make = hardwareCursor && !exclusive && !VR.output();
  // The mouse owns icon_. It is nulled after freeing because the build below may be skipped, and
  // updateCursor would then use a freed cursor.
  if (icon_) SDL_FreeCursor(icon_);
  icon_ = nullptr;
  if (make && customCursor.get() && Builder) icon_ = Builder(*customCursor.get(), hotspot);
  hasIcon = icon_ != nullptr;
  updateCursor();
}

MouseClass &MouseClass::visible(Bool show) {
  if (show != cursorVisible) {
    cursorVisible = show;
    updateCursor();
  }
  return *this;
}

void MouseClass::updateCursor() {
  cursorApplied++;
  Bool held = EditorBuild() ? ProcessServices.used().active() : acquired;
  // This test comes before cursorVisible, so even a hidden cursor shows as the arrow once the
  // device is lost or the pointer is off the client.
  if (!held || !onClient) return ShowArrow();
  if (!cursorVisible || (exclusive && !EditorBuild())) {
    SDL_ShowCursor(SDL_DISABLE);
  } else if (icon_) {
    SDL_SetCursor(icon_);
    SDL_ShowCursor(SDL_ENABLE);
  } else if (customCursor.get()) {
    SDL_ShowCursor(SDL_DISABLE);  // the engine draws it
  } else {
    ShowArrow();
  }
}

void MouseClass::draw() {
  const Image *image = customCursor.get();
  // With hasIcon set the system already shows the image, and drawing it too would double it.
  if (!image || !cursorVisible || hasIcon || !Drawer) return;
  // Outside the editor, held exclusive mode hides the system cursor, so the image is drawn there
  // whatever onClient says.
  Bool shown = EditorBuild() ? detected && onClient : exclusiveHeld() || onClient;
  if (!shown) return;
  VecI2 client{D.windowW, D.windowH};
  Vec2 half{D.w, D.h};
  // The image's top-left corner at the cursor's pixel, less the hotspot.
  VecI2 at = MouseScreenToPixel(pos, client, half);
  // Subtracting in pixels keeps the corner on a whole pixel: cursor pixel (100, 50) with hotspot
  // (4, 2) gives (96, 48).
  at = {at.x - hotspot.x, at.y - hotspot.y};
  Vec2 corner = MousePixelToScreen(at, client, half);
  Vec2 size = D.pixelToScreenSize(VecI2(image->size().x, image->size().y));
  // The corner is the image's top-left while the rectangle's min is its bottom, hence the height
  // taken off y.
  Drawer(*image, Rect{{corner.x, corner.y - size.y}, {corner.x + size.x, corner.y}});
}
}  // namespace XN
