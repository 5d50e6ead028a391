/*
 * Chooses between full screen, maximised and normal, tested in that order, and fills in the sizes
 * that go with the choice. Full screen returns early without a real position; the other two work
 * out an outer size and share the placement at the end.
 */
#include "application/WindowLayout.h"

#include "math/Rounding.h"

namespace XN {
namespace {
constexpr Int NoPosition = 0x7FFFFFFF;

Int Min(Int a, Int b) { return a < b ? a : b; }
VecI2 Extents(const RectI &frame) { return {frame.max.x - frame.min.x, frame.max.y - frame.min.y}; }

// The start of an outer extent of size within [lo, hi): at lo (low), at hi - size (high) or
// centred (half the sum rounded half away from zero, minus half the size truncated).
Int Place(Int lo, Int hi, Int size, Bool low, Bool high) {
  if (low) return lo;
  if (high) return hi - size;
  // Division truncates towards zero, so the 1 added takes the sign of the sum. With lo 0, hi 1919
  // and size 801 the centre is 960 and the start 960 - 400 = 560.
  Int centre = (lo + hi) >= 0 ? (lo + hi + 1) / 2 : (lo + hi - 1) / 2;
  return centre - size / 2;
}
}  // namespace

WindowLayout ComputeWindowLayout(const WindowLayoutInput &in) {
  WindowLayout out;
  VecI2 full_size = Extents(in.full);
  // A 1024 x 768 monitor gives 614 x 538 (from 614.4 and 537.6); 1920 x 1080 reaches the caps, 800
  // x 600.
  VecI2 default_size{Min(800, RoundInt(0.6f * Flt(full_size.x))), Min(600, RoundInt(0.7f * Flt(full_size.y)))};
  out.windowed_size = default_size;
  VecI2 res = in.requested;
  if ((res.x >= full_size.x && res.y >= full_size.y) || in.full_screen) {
    out.full_screen = true;
    if (!res.x) res.x = full_size.x;
    if (!res.y) res.y = full_size.y;
    out.resolution = res;
    out.position = {NoPosition, NoPosition};
    out.create_size = full_size;
    return out;
  }
  // Zeros are filled in only after the full-screen test, and before the comparison with the
  // maximised size.
  if (!res.x) res.x = default_size.x;
  if (!res.y) res.y = default_size.y;
  VecI2 outer;
  if (res.x >= Min(in.max_maximized.x, in.max_normal.x + 1) && res.y >= Min(in.max_maximized.y, in.max_normal.y + 1) &&
      !in.hidden) {
    out.maximized = true;
    res = in.max_maximized;
    VecI2 frame = Extents(in.maximized_frame);
    outer = {res.x + frame.x, res.y + frame.y};
    out.create_size = default_size;
  } else {
    res = {Min(res.x, in.max_normal.x), Min(res.y, in.max_normal.y)};
    out.windowed_size = res;
    VecI2 frame = Extents(in.windowed_frame);
    outer = {res.x + frame.x, res.y + frame.y};
    out.create_size = outer;
  }
  out.resolution = res;
  // The two axes pass their signs the opposite way round: negative place_x means the low edge, but
  // positive place_y does.
  out.position = {Place(in.work.min.x, in.work.max.x, outer.x, in.place_x < 0, in.place_x > 0),
                  Place(in.work.min.y, in.work.max.y, outer.y, in.place_y > 0, in.place_y < 0)};
  return out;
}
}  // namespace XN
