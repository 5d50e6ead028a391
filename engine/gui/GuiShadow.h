#pragma once
// The soft shadow the GUI draws around its windows and menus: a picture stretched as a 3x3 grid
// around a rectangle. The picture is the GUI's; it stays null until the GUI sets it, and then
// nothing is drawn. Main thread only.
#include "base/Types.h"

namespace XN {
class Image;
struct Rect;

inline constinit const Image *GuiShadowImage = nullptr;

// GuiShadowImage drawn with draw3x3 (DrawShadowFrame: draw3x3Frame) in black of alpha over
// rect grown by size on every side, border size, texture border 0.33.
void DrawShadow(Byte alpha, const Rect &rect, Flt size);
void DrawShadowFrame(Byte alpha, const Rect &rect, Flt size);
}  // namespace XN
