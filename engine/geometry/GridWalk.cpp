/*
 * Walks the cells that a segment passes through, in 2-D or 3-D, one cell per call of step. After
 * start, cell holds the first cell and step moves it on until active turns false. The axis with
 * the largest cell difference advances by exactly one cell per main step, while the other axes
 * follow the floor of the moving position. When several axes change in one main step, the crossing
 * fractions decide which cells lie between; these come out first, and pending remembers what is
 * still owed.
 */
#include "geometry/GridWalk.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "math/Rounding.h"

namespace XN {
namespace {
// Cells further out than this on an axis give no walk: their differences must fit an Int.
constexpr Int GridWalkLimit = 1 << 30;

Int &WalkAxis(VecI2 &v, Int i) { return i ? v.y : v.x; }
Flt WalkAxis(const Vec2 &v, Int i) { return i ? v.y : v.x; }
Int &WalkAxis(VecI &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Int WalkAxis(const VecI &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
Flt WalkAxis(const Vec &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Both bounds are exclusive, so two accepted cells differ by at most 2^31 - 2.
Bool WalkableCell(Int c) { return c > -GridWalkLimit && c < GridWalkLimit; }
// Also rejects infinities, and keeps the result of Floor within an Int.
Bool WalkablePoint(Flt x) { return std::fabs(x) < Flt(GridWalkLimit - 1); }  // false for NaN
Int WalkSign(Int d) { return d > 0 ? 1 : d < 0 ? -1 : 0; }

// Counts down one main step; false (and the walk ended) when none was left.
Bool TakeMainStep(Bool &active, Int &steps) {
  // The call that finds no steps left ends the walk, so the last cell stays readable until then.
  Int n = steps;
  steps = n - 1;
  if (n <= 0) active = false;
  return n > 0;
}

// Where the segment crosses the boundary between the cells a and b on an axis, as a fraction of
// the step from position p by delta.
Flt CrossFraction(Int a, Int b, Flt p, Flt delta) { return (Flt(a > b ? a : b) - p) / delta; }

void Begin(GridWalk2D &w, const VecI2 &c0, const VecI2 &c1, const Vec2 &from, const Vec2 &dist) {
  w.active = false;
  if (!WalkableCell(c0.x) || !WalkableCell(c0.y) || !WalkableCell(c1.x) || !WalkableCell(c1.y)) return;
  VecI2 d = c1 - c0;
  w.active = true;
  w.pending = false;
  // On a tie x is the main axis. Cells (0, 0) to (5, 2) give five main steps along x.
  w.main_y = std::abs(d.x) < std::abs(d.y);
  w.steps = w.main_y ? std::abs(d.y) : std::abs(d.x);
  w.main_sign = WalkSign(w.main_y ? d.y : d.x);
  w.pos = from;
  w.cur = c0;
  w.cell = c0;
  // Equal start and end cells leave no steps; the guard avoids dividing by zero.
  w.delta = w.steps ? dist * (1 / Flt(w.steps)) : dist;
}

void Begin(GridWalk3D &w, const VecI &c0, const VecI &c1, const Vec &from, const Vec &dist) {
  w.active = false;
  for (Int i = 0; i < 3; i++)
    if (!WalkableCell(WalkAxis(c0, i)) || !WalkableCell(WalkAxis(c1, i))) return;
  VecI d = c1 - c0;
  auto size = [&](Int axis) { return std::abs(WalkAxis(d, axis)); };
  Int *a = w.axis;
  a[0] = 0, a[1] = 1, a[2] = 2;
  // Sorts the axes by falling cell difference, ties staying in x, y, z order. Differences (1, -4,
  // 2) give the order y, z, x with four steps and main_sign -1.
  if (size(a[1]) < size(a[2])) std::swap(a[1], a[2]);
  if (size(a[0]) < size(a[1])) {
    std::swap(a[0], a[1]);
    if (size(a[1]) < size(a[2])) std::swap(a[1], a[2]);
  }
  w.active = true;
  w.pending = 0;
  w.steps = size(a[0]);
  w.main_sign = WalkSign(WalkAxis(d, a[0]));
  w.pos = from;
  w.cur = c0;
  w.cell = c0;
  w.delta = w.steps ? dist * (1 / Flt(w.steps)) : dist;
}
}  // namespace

void GridWalk2D::start(const Vec2 &from, const Vec2 &to) {
  if (!WalkablePoint(from.x) || !WalkablePoint(from.y) || !WalkablePoint(to.x) || !WalkablePoint(to.y)) {
    active = false;
    return;
  }
  Begin(*this, VecI2(Floor(from.x), Floor(from.y)), VecI2(Floor(to.x), Floor(to.y)), from, to - from);
}

void GridWalk2D::start(const VecI2 &from, const VecI2 &to) {
  // The differences go through Long because they are computed before Begin can reject cells beyond
  // the limit.
  Begin(*this, from, to, Vec2(from.x + 0.5f, from.y + 0.5f), Vec2(Flt(Long(to.x) - from.x), Flt(Long(to.y) - from.y)));
}

void GridWalk2D::step() {
  if (!active) return;
  // cur already holds the main step's target, so the owed cell needs no new calculation.
  if (pending) {
    cell = cur;
    pending = false;
    return;
  }
  if (!TakeMainStep(active, steps)) return;
  Int main = main_y, minor = !main_y;
  Vec2 p = pos + delta;
  VecI2 nc;
  WalkAxis(nc, main) = WalkAxis(cur, main) + main_sign;
  WalkAxis(nc, minor) = Floor(WalkAxis(p, minor));
  // From (0.5, 0.5) with delta (1, 0.6), the target is cell (1, 1). The fractions are 0.5 for x
  // and about 0.83 for y, so the walk gives (1, 0) now and (1, 1) on the next call.
  if (WalkAxis(nc, minor) != WalkAxis(cur, minor)) {
    Flt t_main = CrossFraction(WalkAxis(cur, main), WalkAxis(nc, main), WalkAxis(pos, main), WalkAxis(delta, main));
    Flt t_minor = CrossFraction(WalkAxis(cur, minor), WalkAxis(nc, minor), WalkAxis(pos, minor), WalkAxis(delta, minor));
    // The cell between is the previous one with the coordinate crossed first changed; through
    // a corner (equal fractions) there is none.
    if (t_minor > t_main) {
      WalkAxis(cell, main) = WalkAxis(nc, main);
      pending = true;
    } else if (t_main > t_minor) {
      WalkAxis(cell, minor) = WalkAxis(nc, minor);
      pending = true;
    }
  }
  pos = p;
  cur = nc;
  if (!pending) cell = nc;
}

void GridWalk3D::start(const Vec &from, const Vec &to) {
  for (Int i = 0; i < 3; i++)
    if (!WalkablePoint(WalkAxis(from, i)) || !WalkablePoint(WalkAxis(to, i))) {
      active = false;
      return;
    }
  Begin(*this, VecI(Floor(from.x), Floor(from.y), Floor(from.z)), VecI(Floor(to.x), Floor(to.y), Floor(to.z)), from, to - from);
}

void GridWalk3D::start(const VecI &from, const VecI &to) {
  Begin(*this, from, to, Vec(from.x + 0.5f, from.y + 0.5f, from.z + 0.5f),
        Vec(Flt(Long(to.x) - from.x), Flt(Long(to.y) - from.y), Flt(Long(to.z) - from.z)));
}

void GridWalk3D::step() {
  if (!active) return;
  // A value of k + 2 means axis k changes next and cur follows after that; 1 means only cur is
  // left.
  if (pending >= 2) {
    Int k = pending - 2;
    WalkAxis(cell, k) = WalkAxis(cur, k);
    pending = 1;
    return;
  }
  if (pending == 1) {
    cell = cur;
    pending = 0;
    return;
  }
  if (!TakeMainStep(active, steps)) return;
  Vec p = pos + delta;
  VecI nc;
  WalkAxis(nc, axis[0]) = WalkAxis(cur, axis[0]) + main_sign;
  WalkAxis(nc, axis[1]) = Floor(WalkAxis(p, axis[1]));
  WalkAxis(nc, axis[2]) = Floor(WalkAxis(p, axis[2]));
  auto changes = [&](Int a) { return WalkAxis(nc, a) != WalkAxis(cur, a); };
  // Ask only for axes that change: on the others delta may be zero.
  auto fraction = [&](Int a) { return CrossFraction(WalkAxis(cur, a), WalkAxis(nc, a), WalkAxis(pos, a), WalkAxis(delta, a)); };
  if (changes(axis[1]) && changes(axis[2])) {
    // The axes in the order their boundaries are crossed; equal fractions keep the axis order.
    Int order[3] = {axis[0], axis[1], axis[2]};
    Flt t[3] = {fraction(axis[0]), fraction(axis[1]), fraction(axis[2])};
    for (Int i = 1; i < 3; i++)
      for (Int j = i; j > 0 && t[j] < t[j - 1]; j--) {
        std::swap(t[j], t[j - 1]);
        std::swap(order[j], order[j - 1]);
      }
    // Fractions x 0.5, y 0.25, z 0.75 change y now, store 0 + 2 for x, and reach the target on the
    // third call. Axes crossed at equal fractions change together, so three equal ones go straight
    // to the target.
    if (t[0] < t[1]) {
      WalkAxis(cell, order[0]) = WalkAxis(nc, order[0]);
      pending = t[1] < t[2] ? Byte(order[1] + 2) : 1;
    } else if (t[1] < t[2]) {
      WalkAxis(cell, order[0]) = WalkAxis(nc, order[0]);
      WalkAxis(cell, order[1]) = WalkAxis(nc, order[1]);
      pending = 1;
    }
  } else if (changes(axis[1]) || changes(axis[2])) {
    // With one minor axis changing, this is the 2-D case: at most one cell lies between.
    Int m = changes(axis[1]) ? axis[1] : axis[2];
    Flt t_main = fraction(axis[0]), t_m = fraction(m);
    if (t_m > t_main) {
      WalkAxis(cell, axis[0]) = WalkAxis(nc, axis[0]);
      pending = 1;
    } else if (t_main > t_m) {
      WalkAxis(cell, m) = WalkAxis(nc, m);
      pending = 1;
    }
  }
  pos = p;
  cur = nc;
  // With nothing owed, the main step lands directly on its target.
  if (!pending) cell = nc;
}
}  // namespace XN
