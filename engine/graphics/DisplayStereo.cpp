// The stereo switch of the display: two eyes, each drawing half the width of a view that covers
// the whole target.
#include "graphics/Display.h"
#include "graphics/DisplayUsers.h"

namespace XN {
Bool Display::stereoRaw(Bool on, Bool apply) {
  if (on == stereo_) return false;
  stereo_ = on;
  if (view.full) view.fovFollow(viewPixelAspect(), on);
  if (viewApplied.full) {
    viewApplied.fovFollow(viewPixelAspect(), on);
    if (apply && created_) viewAppliedWrite();
  }
  return true;
}

void Display::stereo(Bool on) {
  if (stereoRaw(on, true)) DisplayUsers.used().stereoChanged();
}
}  // namespace XN
