#pragma once
// The displays of the desktop, by SDL display index: each entry holds the display's full
// rectangle and its work area (the part not taken by panels), in desktop pixels with max one
// past the last pixel. An entry is made on first request from SDL; a display SDL cannot describe
// gets zero rectangles. Pre-create requests every display SDL reports. Thread-safe (Map).
#include "cache/Map.h"
#include "geometry/Rect.h"

namespace XN {
struct Monitor {
  RectI full{}, work{};
};
extern Map<Int, Monitor> Monitors;

// The rectangle of an SDL rectangle (x, y, w, h).
RectI RectFromSdl(Int x, Int y, Int w, Int h);
}  // namespace XN
