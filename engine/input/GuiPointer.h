#pragma once
// What the window asks the GUI about a screen position: the GUI object under it (the target of
// dropped files). The GUI is not built yet: until it installs its finder, there is none there.
// Main thread only.
#include "base/Types.h"

namespace XN {
class GuiObj;
struct Vec2;

using GuiObjFinder = GuiObj *(*)(const Vec2 &screen_pos);
// Installs the finder (null: none); returns the one installed before.
GuiObjFinder GuiObjFinderSet(GuiObjFinder finder);
// The GUI object at the screen position, or null.
GuiObj *GuiObjAt(const Vec2 &screen_pos);
}  // namespace XN
