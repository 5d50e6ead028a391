/*
 * Checks polygon cutting with ClipPoly and SplitPoly and the flat hull of ConvexHull2D on tables
 * of small inputs, comparing results point by point, order and duplicates included. Each table
 * entry begins with an output that already holds a point, so a result that was appended without
 * clearing would fail. A large circle of points then tests the hull by its geometry, and the last
 * test expects the process to stop when the output is a plain array.
 */
#include "geometry/PolyClip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Variant.h"
#include "support/ExactText.h"
#include "support/NonFinite.h"

using namespace XN;
using namespace XNTest;

namespace {
// Copies into a std::vector so that one EXPECT_EQ covers the count, the order and the values
// against a literal list.
std::vector<Vec> ClipList(const Memc<Vec> &c) {
  std::vector<Vec> out;
  for (Int i = 0; i < c.elms(); i++) out.push_back(c[i]);
  return out;
}
Memc<Vec> ClipInput(std::initializer_list<Vec> points) {
  Memc<Vec> c;
  for (const Vec &p : points) c.add(p);
  return c;
}
const Plane HalfX{Vec(0.5f, 0, 0), Vec(1, 0, 0)};  // keeps x < 0.5 behind it
}  // namespace

TEST(PolyClip, ClipKeepsTheBackInInputOrder) {
  struct Case {
    const char *what;
    Memc<Vec> poly;
    Plane plane;
    std::vector<Vec> kept;
  };
  const Memc<Vec> square = ClipInput({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)});
  const Plane far{Vec(5, 0, 0), Vec(1, 0, 0)}, near{Vec(-5, 0, 0), Vec(1, 0, 0)};
  const Plane through_origin{Vec(0, 0, 0), Vec(1, 0, 0)};
  // The square's result runs from its last vertex: (0, 1, 0) and (0, 0, 0) are behind, the edge to
  // (1, 0, 0) adds the crossing (0.5, 0, 0), (1, 1, 0) is dropped, and the closing edge adds (0.5,
  // 1, 0). A vertex on the plane does not count as behind: alone it gives nothing, but between two
  // vertices behind it appears once for each of its edges.
  const Case cases[] = {
      {"square cut at x = 0.5: the last vertex first", square, HalfX,
       {Vec(0, 1, 0), Vec(0, 0, 0), Vec(0.5f, 0, 0), Vec(0.5f, 1, 0)}},
      {"wholly in front", square, near, {}},
      {"wholly behind: whole, last vertex first", square, far, {Vec(0, 1, 0), Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}},
      {"first vertex on the plane, the others in front", ClipInput({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0)}), through_origin, {}},
      {"first vertex on the plane, the others behind: it comes twice",
       ClipInput({Vec(0, 0, 0), Vec(-1, 0, 0), Vec(-1, 1, 0)}),
       through_origin,
       {Vec(-1, 1, 0), Vec(0, 0, 0), Vec(0, 0, 0), Vec(-1, 0, 0)}},
      {"one vertex behind", ClipInput({Vec(-1, 0, 0)}), through_origin, {Vec(-1, 0, 0)}},
      {"one vertex on the plane", ClipInput({Vec(0, 3, 0)}), through_origin, {}},
      {"nothing", Memc<Vec>(), through_origin, {}},
  };
  for (const Case &c : cases) {
    Memc<Vec> out;
    out.add(Vec(9, 9, 9));  // cleared first
    ClipPoly(c.poly, c.plane, out);
    EXPECT_EQ(ClipList(out), c.kept) << c.what;
  }

  // Into a list and from a block container: the same result.
  Meml<Vec> list;
  ClipPoly(square, HalfX, list);
  // Stops the test on a wrong count, so list[3] is read only when it exists.
  ASSERT_EQ(list.elms(), 4);
  EXPECT_EQ(list[3], Vec(0.5f, 1, 0));
}

TEST(PolyClip, SplitGivesBothSides) {
  struct Case {
    const char *what;
    Memc<Vec> poly;
    std::vector<Vec> front, back;
  };
  // Both sides receive the crossing points, here (0.5, 0, 0) and (0.5, 1, 0) for the square.
  // Unlike in ClipPoly, a vertex on the plane between the sides comes once in each result, and a
  // lone vertex on the plane is kept, in front.
  const Case cases[] = {
      {"square",
       ClipInput({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}),
       {Vec(0.5f, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0.5f, 1, 0)},
       {Vec(0, 1, 0), Vec(0, 0, 0), Vec(0.5f, 0, 0), Vec(0.5f, 1, 0)}},
      {"in the plane: nothing on either side", ClipInput({Vec(0.5f, 0, 0), Vec(0.5f, 1, 0), Vec(0.5f, 1, 1)}), {}, {}},
      {"one vertex on the plane goes to the front", ClipInput({Vec(0.5f, 2, 0)}), {Vec(0.5f, 2, 0)}, {}},
      {"one vertex behind", ClipInput({Vec(0, 2, 0)}), {}, {Vec(0, 2, 0)}},
      {"a vertex on the plane between sides",
       ClipInput({Vec(0.5f, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}),
       {Vec(0.5f, 0, 0), Vec(1, 1, 0), Vec(0.5f, 1, 0)},
       {Vec(0, 1, 0), Vec(0.5f, 0, 0), Vec(0.5f, 1, 0)}},
  };
  for (const Case &c : cases) {
    Memc<Vec> front, back;
    front.add(Vec(9, 9, 9));
    back.add(Vec(9, 9, 9));
    SplitPoly(c.poly, HalfX, front, back);
    EXPECT_EQ(ClipList(front), c.front) << c.what;
    EXPECT_EQ(ClipList(back), c.back) << c.what;
  }
}

TEST(PolyClip, ConvexHullCases) {
  struct Case {
    const char *what;
    std::vector<Vec> points, hull;
  };
  // The hull starts at the smallest x, with ties going to the smaller y, runs clockwise and has z
  // set to 0. Points in line are not treated alike: (0.5, 1, 0) on the square's top edge is
  // dropped, while (1, -1, 0) on the line from the start to (2, -2, 0) is kept because it lies on
  // the closing edge.
  const Case cases[] = {
      {"the inner point dropped",
       {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(0.5f, 0.5f, 0)},
       {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)}},
      {"a point on an edge adds nothing",
       {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(0.5f, 0.5f, 0), Vec(0.5f, 1, 0)},
       {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)}},
      {"the nearer point on the closing ray stays",
       {Vec(0, 0, 0), Vec(0, 1, 0), Vec(2, 1, 0), Vec(2, -2, 0), Vec(1, -1, 0)},
       {Vec(0, 0, 0), Vec(0, 1, 0), Vec(2, 1, 0), Vec(2, -2, 0), Vec(1, -1, 0)}},
      {"three equal points give two", {Vec(3, 4, 5), Vec(3, 4, 5), Vec(3, 4, 5)}, {Vec(3, 4, 0), Vec(3, 4, 0)}},
      {"two points in the sort order", {Vec(1, 0, 7), Vec(0, 0, 7)}, {Vec(0, 0, 0), Vec(1, 0, 0)}},
      {"one point", {Vec(2, 3, 4)}, {Vec(2, 3, 0)}},
      {"a NaN among the points ends without harm", {Vec(0, 0, 0), Vec(NaN, 1, 0), Vec(1, 0, 0), Vec(0, 1, 0)}, {}},
      {"none", {}, {}},
  };
  for (const Case &c : cases) {
    Memc<Vec> hull;
    hull.add(Vec(9, 9, 9));
    ConvexHull2D(hull, c.points.data(), Int(c.points.size()));
    // An empty expected hull for non-empty points marks a case without a fixed result, so only the
    // size is bounded. A new case that really expects no points from some input would not be
    // checked exactly here.
    if (c.hull.empty() && !c.points.empty())
      EXPECT_LE(hull.elms(), Int(c.points.size())) << c.what;  // no order among NaNs: any subset
    else
      EXPECT_EQ(ClipList(hull), c.hull) << c.what;
  }

  // 5,000 points on a circle (beyond the inline work records) with 5,000 inside it: the hull is
  // the circle's points, every one kept, clockwise from the leftmost.
  std::vector<Vec> points;
  const Int n = 5000;
  for (Int i = 0; i < n; i++) {
    Dbl a = 6.283185307179586 * i / n;
    points.push_back(Vec(Flt(100 * std::cos(a)), Flt(100 * std::sin(a)), 1));
    // The different factors 7 and 3 scatter these points inside a square of half-width 50. Its
    // corners are about 70.7 from the centre, well within the circle of 100, so none may reach the
    // hull.
    points.push_back(Vec(Flt(50 * std::cos(a * 7)), Flt(50 * std::sin(a * 3)), 1));
  }
  Memc<Vec> hull;
  ConvexHull2D(hull, points.data(), Int(points.size()));
  EXPECT_EQ(hull.elms(), n);
  // The leftmost point is the one at i = 2500, where the angle is pi.
  EXPECT_EQ(hull[0], Vec(-100, Flt(100 * std::sin(3.141592653589793)), 0));
  for (Int i = 0; i < hull.elms(); i++) {
    // The indices wrap around, so the corners where the end of the hull meets its start are
    // checked too. The strict comparison below also rejects three points in a line.
    const Vec &a = hull[i], &b = hull[(i + 1) % n], &c = hull[(i + 2) % n];
    EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << i;  // turning right
    EXPECT_EQ(a.z, 0);
  }
}

// A plain array output cannot take results: the first append stops with the container's text.
TEST(PolyClipVariants, PlainArrayOutputStops) {
  const Memc<Vec> square = ClipInput({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)});
  Vec room[8];
  const std::string text = EditorBuild() ? "'MemPtr.New' does not support PTR mode" : "'Memp.New' does not support PTR mode";
  EXPECT_EXIT(ClipPoly(square, HalfX, Memp<Vec>(room, 0)), testing::ExitedWithCode(255), ExactLine(text));
  const std::string clear = EditorBuild() ? "'MemPtr.clear' does not support PTR mode" : "'Memp.clear' does not support PTR mode";
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. This
  // output already holds 8 elements and the stop comes from clearing it; the one above holds 0 and
  // stops at the append.
  EXPECT_EXIT(ConvexHull2D(Memp<Vec>(room, 8), square.data(), 4), testing::ExitedWithCode(255), ExactLine(clear));
}
