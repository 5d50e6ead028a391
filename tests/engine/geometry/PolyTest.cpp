/*
 * Checks Poly, a linked list of corners that index a shared point array, with a cached angle per
 * corner and a cached winding. The tests follow these caches through their life: ccw() fills them,
 * removing a corner or merging a hole updates or drops them, and creating the polygon anew resets
 * them. Perimeters and the corner order after a merge are checked as well.
 */
#include "geometry/Poly.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XN;

namespace {
// Points 0 to 3 the unit square, 4 to 6 a hole, 7 and 8 a spike's neighbours.
const Vec PolyPoints[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(0.2f, 0.2f, 0),
                          Vec(0.4f, 0.2f, 0), Vec(0.3f, 0.4f, 0), Vec(2, 0, 0), Vec(3, 0, 0)};

// create() replaces whatever p held and drops its cached angles and winding, so the tests can
// refill one polygon. The corners are indices and pos points at PolyPoints itself, which must
// therefore outlive p.
void MakePoly(Poly &p, std::initializer_list<Int> corners) {
  p.create(PolyPoints, 5);
  for (Int c : corners) p.vtxs.New() = {c, 10 + c, 0};
}
std::vector<Int> PolyCorners(const Poly &p) {
  std::vector<Int> out;
  for (MemlNode *n = p.vtxs.first(); n; n = n->next) out.push_back(Meml<PolyVtx>::elm(n).vtx);
  return out;
}
// Gives the first match, which matters when a corner is listed twice, and null if there is none.
MemlNode *PolyNode(const Poly &p, Int vtx) {
  for (MemlNode *n = p.vtxs.first(); n; n = n->next)
    if (Meml<PolyVtx>::elm(n).vtx == vtx) return n;
  return nullptr;
}
}  // namespace

TEST(Poly, WindingFromCornerAngles) {
  Poly p;
  EXPECT_FALSE(p.ccw());  // empty: nothing cached
  EXPECT_EQ(p.winding, 0);
  MakePoly(p, {0, 1, 2, 3});
  EXPECT_TRUE(p.ccw());
  EXPECT_TRUE(p.angles_valid);
  // Counter-clockwise square corners measure 3 pi / 2 and clockwise ones pi / 2; a straight corner
  // would be pi. The cached winding is 2 for counter-clockwise, 1 for clockwise and 0 for not
  // known.
  for (Int i = 0; i < 4; i++) EXPECT_NEAR(p.vtxs[i].angle, 3 * 3.14159265f / 2, 1e-5f) << i;
  EXPECT_EQ(p.winding, 2);

  MakePoly(p, {3, 2, 1, 0});
  EXPECT_FALSE(p.ccw());
  for (Int i = 0; i < 4; i++) EXPECT_NEAR(p.vtxs[i].angle, 3.14159265f / 2, 1e-5f) << i;
  EXPECT_EQ(p.winding, 1);

  // A spike out to (3, 0) and back: its tip turns by 0 and counts in neither sum nor count, so
  // the clockwise square stays clockwise and the counter-clockwise one counter-clockwise.
  MakePoly(p, {3, 2, 1, 8, 1, 0});
  EXPECT_FALSE(p.ccw());
  EXPECT_EQ(p.vtxs[3].angle, 0);
  // Without the tip the five corners add up to 6 pi, more than the 5 pi of five straight ones.
  // Counting the tip would give 6 pi for six corners, the same as a straight line.
  MakePoly(p, {0, 1, 8, 1, 2, 3});
  EXPECT_TRUE(p.ccw());

  EXPECT_EQ(p.id, 5);
  p.del();
  EXPECT_EQ(p.id, 0);
  EXPECT_EQ(p.pos, nullptr);
  EXPECT_FALSE(p.ccw());
}

TEST(Poly, RemoveUpdatesNeighbours) {
  Poly p;
  MakePoly(p, {0, 1, 3});
  p.setAngles();
  EXPECT_TRUE(p.ccw());
  p.remove(PolyNode(p, 1));
  // Two corners see each other both ways: no turn.
  EXPECT_EQ(p.vtxs[0].angle, 0);
  EXPECT_EQ(p.vtxs[1].angle, 0);
  EXPECT_EQ(p.winding, 2);  // kept
  p.remove(p.vtxs.first());
  p.remove(p.vtxs.first());
  EXPECT_FALSE(p.angles_valid);
  EXPECT_EQ(p.winding, 0);

  // Without valid angles nothing is computed.
  MakePoly(p, {0, 1, 2, 3});
  // The 7 is a marker: corner 0 is a neighbour of the removed corner, so any recomputing would
  // overwrite it.
  p.vtxs[0].angle = 7;
  p.remove(PolyNode(p, 1));
  EXPECT_EQ(p.vtxs[0].angle, 7);
}

TEST(Poly, Lengths) {
  Poly p;
  MakePoly(p, {0, 1, 2, 3});
  EXPECT_FLOAT_EQ(p.length2D(), 4);
  EXPECT_FLOAT_EQ(p.length(), 4);
  MakePoly(p, {2});
  EXPECT_EQ(p.length2D(), 0);
  Vec lifted[] = {Vec(0, 0, 0), Vec(0, 0, 3)};
  p.create(lifted, 0);
  p.vtxs.New() = {0, 0, 0};
  p.vtxs.New() = {1, 0, 0};
  EXPECT_EQ(p.length2D(), 0);
  // The closing edge counts too: 3 up and 3 back down make 6, while length2D ignores z.
  EXPECT_FLOAT_EQ(p.length(), 6);
}

TEST(Poly, MergeBridgesAHole) {
  struct Case {
    const char *what;
    Int p, q;  // corners of the bridge, -1 for none
    std::vector<Int> corners;
  };
  // The hole is entered at q, walked all round and left at q again, then p is repeated, so a full
  // bridge gives 4 + 3 + 2 = 9 corners. Without p the hole goes to the end; without q it is
  // inserted from its first corner.
  const Case cases[] = {
      {"square at 2, hole at 5", 2, 5, {0, 1, 2, 5, 6, 4, 5, 2, 3}},
      {"no p", -1, 5, {0, 1, 2, 3, 5, 6, 4, 5}},
      {"no q", 2, -1, {0, 1, 2, 4, 5, 6, 2, 3}},
  };
  for (const Case &c : cases) {
    Poly square, hole;
    MakePoly(square, {0, 1, 2, 3});
    MakePoly(hole, {4, 5, 6});
    square.id = 3;
    EXPECT_TRUE(square.ccw());
    hole.setAngles();
    square.merge(hole, c.p < 0 ? nullptr : PolyNode(square, c.p), c.q < 0 ? nullptr : PolyNode(hole, c.q));
    EXPECT_EQ(PolyCorners(square), c.corners) << c.what;
    EXPECT_EQ(square.id, 3);
    EXPECT_EQ(square.pos, PolyPoints);
    // The winding cached by ccw() above is dropped, while the angles stay valid because both
    // polygons had them.
    EXPECT_EQ(square.winding, 0);
    EXPECT_TRUE(square.angles_valid);
    EXPECT_EQ(PolyCorners(hole), (std::vector<Int>{4, 5, 6}));  // unchanged
  }
  Poly a, b;
  MakePoly(a, {0, 1});
  MakePoly(b, {2});
  a.merge(b, nullptr, nullptr);
  EXPECT_FALSE(a.angles_valid);  // neither had angles
  Swap(a, b);
  EXPECT_EQ(PolyCorners(a), (std::vector<Int>{2}));
  EXPECT_EQ(PolyCorners(b), (std::vector<Int>{0, 1, 2}));
}
