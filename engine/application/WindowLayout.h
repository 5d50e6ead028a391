#pragma once
// Where the main window starts and how large: a pure function of the monitor, the frame
// extents, the display's requested resolution and the application's placement, so that every
// rule can be tested without a window system.
//
// The rules: the default client size is 800 x 600, at most 0.6 x 0.7 of the monitor (rounded
// half away from zero). A requested resolution that covers the whole monitor, or a display
// already in full-screen mode, gives full screen at that resolution (0 there: the monitor's).
// Otherwise a missing width or height is the default one; a request that reaches the client
// size of a maximised window (or exceeds the largest normal one) in both axes starts maximised
// unless the window is created hidden; any other request is clamped to the largest normal client
// size. The outer size (client plus frame extents) is placed in the work area: x negative at the
// left edge, 0 centred, positive at the right edge; y positive at the top, 0 centred, negative at
// the bottom.
#include "geometry/Rect.h"

namespace XN {
struct WindowLayoutInput {
  RectI full{}, work{};                  // the monitor and its work area, max one past the end
  RectI windowed_frame{}, maximized_frame{};  // frame extents (left and top negative)
  VecI2 max_normal{0, 0}, max_maximized{0, 0};  // largest client sizes (monitorRects)
  VecI2 requested{0, 0};                 // the display's requested resolution, 0: not given
  Bool full_screen = false;              // the display is already in full-screen mode
  Bool hidden = false;                   // created hidden: never starts maximised
  Int place_x = 0, place_y = 0;          // the application's placement
};

struct WindowLayout {
  Bool full_screen = false;    // the window covers the monitor at resolution
  Bool maximized = false;      // starts maximised
  VecI2 resolution{0, 0};      // written back as the display's requested resolution
  VecI2 windowed_size{0, 0};   // the client size of the window when not maximised
  VecI2 position{0, 0};        // top-left corner of the outer window; 0x7FFFFFFF in full screen
  VecI2 create_size{0, 0};     // the outer size the window is created with
};

WindowLayout ComputeWindowLayout(const WindowLayoutInput &in);
}  // namespace XN
