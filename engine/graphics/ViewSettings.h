#pragma once
// A saved copy of the display's 3-D view (D.view): its field-of-view mode, near and far
// distance, the field-of-view value the mode gives (D.viewFovValue) and its rectangle in screen
// units. A widget that draws its own 3-D view saves the display's view with get and restores it
// with set. Plain value; main thread only, like D.
#include "base/Types.h"
#include "geometry/Rect.h"

namespace XN {
struct ViewSettings {
  Int fovMode = 0;
  Flt from = 0, range = 0, fov = 0;
  Rect rect{};

  // Fills the record from the display's view.
  ViewSettings &get();
  // Applies the record to the display's view (Display::setView: the rectangle, from, range, fov
  // on both axes and the mode).
  const ViewSettings &set() const;
};
}  // namespace XN
