/*
 * Fills a display's rectangles from SDL when its index is first looked up, and derives from them
 * the largest client sizes windowCreate lays the window out with.
 */
#include "application/Monitors.h"

#include <SDL2/SDL_video.h>

#include "application/Application.h"

namespace XN {
namespace {
Int CompareDisplay(const Int &a, const Int &b) { return a < b ? -1 : a > b; }

Bool DescribeMonitor(Monitor &monitor, const Int &display, Ptr) {
  SDL_Rect full, work;
  // Both queries must succeed before either rectangle is stored, so an entry is never half filled.
  if (SDL_GetDisplayBounds(display, &full) == 0 && SDL_GetDisplayUsableBounds(display, &work) == 0) {
    monitor.full = RectFromSdl(full.x, full.y, full.w, full.h);
    monitor.work = RectFromSdl(work.x, work.y, work.w, work.h);
  }
  return true;
}
}  // namespace

Map<Int, Monitor> Monitors(64, CompareDisplay, DescribeMonitor);

RectI RectFromSdl(Int x, Int y, Int w, Int h) { return {{x, y}, {x + w, y + h}}; }

void Application::monitorRects(RectI &full, RectI &work, VecI2 &max_normal, VecI2 &max_maximized) const {
  // Display 0's values from preCreate stand while there is no window or SDL cannot name its
  // display.
  full = {{0, 0}, desktop_size};
  work = work_area;
  if (window) {
    Int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0)
      if (const Monitor *monitor = Monitors.get(display)) {
        full = monitor->full;
        work = monitor->work;
      }
  }
  // The whole frame is subtracted: 1920 pixels with a frame from -8 to 8 leave 1904.
  max_normal = {full.max.x - full.min.x - (windowed_frame.max.x - windowed_frame.min.x),
                full.max.y - full.min.y - (windowed_frame.max.y - windowed_frame.min.y)};
  // A maximised window's frame hangs over the work area's edges: only the caption (the frame's
  // top and bottom extents do not cancel) takes client space.
  max_maximized = {work.max.x - work.min.x + maximized_frame.min.x + maximized_frame.max.x,
                   work.max.y - work.min.y + maximized_frame.min.y + maximized_frame.max.y};
}
}  // namespace XN
