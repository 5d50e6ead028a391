/*
 * Copies the display's 3-D view into a record and back; both methods return the record, so calls
 * can be chained.
 */
#include "graphics/ViewSettings.h"

#include "graphics/Display.h"

namespace XN {
ViewSettings &ViewSettings::get() {
  fovMode = D.view.fovMode;
  from = D.view.from;
  range = D.view.range;
  fov = D.viewFovValue;
  rect = D.viewRectScreen;
  return *this;
}

const ViewSettings &ViewSettings::set() const {
  const Vec2 both(fov, fov);
  D.setView(rect, from, range, &both, fovMode);
  return *this;
}
}  // namespace XN
