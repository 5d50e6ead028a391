#pragma once
// The context a container (a window, a region) hands the children of its client area. GUI
// thread only.
#include "gui/GuiObj.h"

namespace XN {
struct GuiSkin;

// The parent's context restricted by the container's visible and enabled state; the client
// area (in the parent's coordinates) on screen; the children's origin at its left-top corner,
// moved left by scroll.x and up by scroll.y and snapped to whole pixels; the clip cut to the
// client area, a pixel less on every side when the skin's region panel has a pixel border.
GuiPC ClientContext(const GuiPC &gpc, const GuiObj &container, const Rect &client, const Vec2 &scroll, const GuiSkin *skin);
}  // namespace XN
