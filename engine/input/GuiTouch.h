#pragma once
// What touch pointers ask the GUI: the pointer the GUI follows, the scrolling region around an
// object, the region's slide bars and corner view button, an object's GUI type, scrolling a
// region's slide bar, and the object under the mouse. The GUI is not built yet: until it
// installs its calls (GuiTouchUse), there is no followed pointer and no region, so touches
// scroll nothing. Main thread only.
#include "base/Types.h"

namespace XN {
class GuiObj;

struct GuiTouchCalls {
  virtual ~GuiTouchCalls() = default;
  // The engine id of the pointer the GUI follows (0 none).
  virtual UInt followedPointer() { return 0; }
  // The nearest enclosing region of obj with an active slide bar, null none.
  virtual GuiObj *scrollRegion(GuiObj *obj) {
    (void)obj;
    return nullptr;
  }
  // Whether obj lies inside the region's horizontal (axis 0) or vertical (1) slide bar.
  virtual Bool inSlideBar(GuiObj *region, GuiObj *obj, Int axis) {
    (void)region, (void)obj, (void)axis;
    return false;
  }
  // Whether obj is the region's corner view button.
  virtual Bool isCornerButton(GuiObj *region, GuiObj *obj) {
    (void)region, (void)obj;
    return false;
  }
  // The object's GUI type number (0 unknown).
  virtual Int type(GuiObj *obj) {
    (void)obj;
    return 0;
  }
  // Scrolls the region's slide bar of the axis by delta, at once or smoothly.
  virtual void scroll(GuiObj *region, Int axis, Flt delta, Bool immediate) {
    (void)region, (void)axis, (void)delta, (void)immediate;
  }
  // Sets the GUI's object under the mouse.
  virtual void mouseObject(GuiObj *obj) { (void)obj; }
};

// The installed calls (the base above while none is).
GuiTouchCalls &GuiTouch();
// Installs the calls (null: the base again); the caller keeps them alive while installed.
void GuiTouchUse(GuiTouchCalls *calls);
}  // namespace XN
