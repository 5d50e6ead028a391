#pragma once
// Text drawing without a style of its own, and the depth switch of all text drawing
// (TextStyle::drawLine, TextDraw.cpp, does the drawing).
//
// DrawText draws one line at (x, y) with the GUI skin's default text style; nothing when there
// is no skin or it has no default style. TextDepth switches depth-tested text on or off: while
// on, text tests against the depth buffer without writing it, at the depth written to the text
// shader's "FontDepth" when switching on.
//
// Main thread only, between the frame's begin and end like all drawing.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "string/Str.h"

namespace XN {
void DrawText(Flt x, Flt y, CChar8 *text);
void DrawText(Flt x, Flt y, CChar *text);
// A watcher that DrawText calls with every line (the text converted to UTF-16) before drawing
// it, skin or not; null (the default): none. Returns the previous one. For tests that check
// what a program writes on the screen.
using DrawTextWatch = void (*)(Flt x, Flt y, const Str &text);
DrawTextWatch DrawTextWatchSet(DrawTextWatch watch);
// TextStyle::drawRect with the GUI skin's default text style (TextRect.cpp); nothing without one.
void DrawTextRect(const Rect &rect, CChar8 *text, Int wrap);
void DrawTextRect(const Rect &rect, CChar *text, Int wrap);
// Frees the line buffers that DrawTextRect keeps between calls (GUI::del).
void DrawTextRectBuffersFree();
void TextDepth(Bool on, Flt depth = 0);
// Whether TextDepth is on.
Bool TextDepthOn();
}  // namespace XN
