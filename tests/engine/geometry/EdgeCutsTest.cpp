/*
 * Checks segments in two forms: plain ones, which are clipped by planes or cut against them, and
 * prepared ones, which carry a direction, a normal and a length for contact and sweep tests. Each
 * group covers float and double, and 2-D and 3-D where both exist. Near contacts are decided by a
 * small tolerance, much finer for the double forms, and the cases lie just inside and just outside
 * it. Outputs start at -7 where a miss must leave them alone. Equal ends are a valid input, with
 * zero direction, normal and length.
 */
#include "geometry/EdgeCuts.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(PreparedEdge, SetWithAndWithoutNormal) {
  PreparedEdge2 e;
  // Without a given normal the direction runs from the first point to the second and the length is
  // positive.
  e.set(Vec2(0, 0), Vec2(2, 0));
  EXPECT_EQ(e.length, 2);
  EXPECT_EQ(e.dir, Vec2(1, 0));
  EXPECT_EQ(e.normal, Vec2(0, -1));  // to the right of the direction of travel
  const Vec2 up(0, 1);
  e.set(Vec2(0, 0), Vec2(2, 0), &up);
  EXPECT_EQ(e.normal, up);
  // A given normal fixes the direction, which is turned a quarter from it and may run against the
  // points. The length then takes the sign, so dir * length is still the way from the first point
  // to the second: (-1, 0) * -2 = (2, 0).
  EXPECT_EQ(e.dir, Vec2(-1, 0));
  EXPECT_EQ(e.length, -2);  // signed along the given normal's direction
  e.set(Vec2(3, 3), Vec2(3, 3));
  // Equal points have no direction to normalise, so everything becomes zero instead of NaN.
  EXPECT_EQ(e.length, 0);
  EXPECT_EQ(e.dir, Vec2(0, 0));
  EXPECT_EQ(e.normal, Vec2(0, 0));

  PreparedEdgeD2 d;
  d.set(VecD2(1, 1), VecD2(1, 4));
  EXPECT_EQ(d.length, 3);
  // The segment goes up, and its right-hand side is +x.
  EXPECT_EQ(d.normal, VecD2(1, 0));
  PreparedEdge e3;
  e3.set(Vec(0, 0, 1), Vec(0, 0, -4));
  EXPECT_EQ(e3.length, 5);
  EXPECT_EQ(e3.dir, Vec(0, 0, -1));
  PreparedEdgeD d3;
  d3.set(VecD(0, 0, 0), VecD(0, 0, 0));
  EXPECT_EQ(d3.length, 0);
  EXPECT_EQ(d3.dir, VecD(0, 0, 0));
}

TEST(EdgeCuts, ClipKeepsTheBackSide) {
  struct Case {
    const char *what;
    Edge2 edge;
    Vec2 normal;
    Bool kept;
    Edge2 clip, clip_eps;  // what Clip and ClipEps leave
  };
  // All three touch or cross the plane through the origin, which is where keeping and dropping are
  // easiest to confuse.
  const Edge2 up{{Vec2(0, -1), Vec2(0, 1)}}, in_front{{Vec2(0, 0), Vec2(0, 1)}}, behind{{Vec2(0, 0), Vec2(0, -1)}};
  const Case cases[] = {
      {"crossing, normal up", up, Vec2(0, 1), true, {{Vec2(0, -1), Vec2(0, 0)}}, {{Vec2(0, -1), Vec2(0, 0)}}},
      {"crossing, normal down", up, Vec2(0, -1), true, {{Vec2(0, 0), Vec2(0, 1)}}, {{Vec2(0, 0), Vec2(0, 1)}}},
      {"from the plane to the front", in_front, Vec2(0, 1), false, in_front, in_front},
      {"from the plane to the back", behind, Vec2(0, 1), true, behind, behind},
  };
  for (const Case &c : cases) {
    // Clipping changes the segment in place, so each function gets its own copy. The kept part
    // lies on the side the normal points away from, and the order of the ends is preserved.
    Edge2 e = c.edge, eps = c.edge;
    EXPECT_EQ(Clip(e, Plane2{Vec2(0, 0), c.normal}), c.kept) << c.what;
    EXPECT_EQ(ClipEps(eps, Plane2{Vec2(0, 0), c.normal}), c.kept) << c.what;
    for (Int i = 0; i < 2; i++) {
      // Checked for dropped segments too: when the result is false, the ends must still be as they
      // were.
      EXPECT_EQ(e.p[i], c.clip.p[i]) << c.what << " " << i;
      EXPECT_EQ(eps.p[i], c.clip_eps.p[i]) << c.what << " " << i;
    }
  }
}

TEST(EdgeCuts, ClipEpsTreatsNearEndsAsOnThePlane) {
  // The kept side is y below 0. The offset of 2e-5 used here is below the tolerance of ClipEps but
  // far above float rounding, so the two functions have to disagree.
  const Plane2 floor{Vec2(0, 0), Vec2(0, 1)};
  // An end 2e-5 in front: Clip cuts it off, ClipEps keeps the segment whole.
  const Edge2 slightly_front{{Vec2(0, 2e-5f), Vec2(0, -1)}};
  Edge2 e = slightly_front;
  EXPECT_TRUE(Clip(e, floor));
  EXPECT_NEAR(e.p[0].y, 0, 1e-7);
  // Clip has already moved the first end, so the segment is restored before the second call.
  e = slightly_front;
  EXPECT_TRUE(ClipEps(e, floor));
  EXPECT_EQ(e.p[0], slightly_front.p[0]);
  // An end 2e-5 behind with the other in front: Clip keeps the bit behind, ClipEps nothing.
  const Edge2 slightly_behind{{Vec2(0, -2e-5f), Vec2(0, 1)}};
  e = slightly_behind;
  EXPECT_TRUE(Clip(e, floor));
  // The assignment yields e itself, so ClipEps works on the restored segment and not on a
  // temporary.
  EXPECT_FALSE(ClipEps(e = slightly_behind, floor));
  EXPECT_EQ(e.p[1], slightly_behind.p[1]);
  // The 3-D and double forms.
  Edge e3{{Vec(1, -1, 0), Vec(1, 3, 0)}};
  // The plane lies at y 1 with its normal up, so the part from y -1 to 1 stays and the end at 3
  // moves down to 1.
  EXPECT_TRUE(Clip(e3, Plane{Vec(0, 1, 0), Vec(0, 1, 0)}));
  EXPECT_EQ(e3.p[1], Vec(1, 1, 0));
  EdgeD ed{{VecD(0, 0, -2), VecD(0, 0, 2)}};
  // The normal points to -z, so the kept side is z above 1 and it is the first end that moves.
  EXPECT_TRUE(ClipEps(ed, PlaneD{VecD(0, 0, 1), VecD(0, 0, -1)}));
  EXPECT_EQ(ed.p[0], VecD(0, 0, 1));
  EdgeD2 ed2{{VecD2(0, 4e-7), VecD2(0, 5)}};
  // Both ends are in front, even if one only by 4e-7, so Clip keeps nothing.
  EXPECT_FALSE(Clip(ed2, PlaneD2{VecD2(0, 0), VecD2(0, 1)}));
  // The end 4e-7 in front counts as on the plane for the double form, and the segment stays whole.
  EXPECT_TRUE(ClipEps(ed2 = EdgeD2{{VecD2(0, 4e-7), VecD2(0, -5)}}, PlaneD2{VecD2(0, 0), VecD2(0, 1)}));
  EXPECT_EQ(ed2.p[0], VecD2(0, 4e-7));
}

TEST(EdgeCuts, SegmentAgainstPlane) {
  struct Case {
    const char *what;
    Edge edge;
    Bool cuts;
    Vec contact;
  };
  // An end within the tolerance is returned as it stands, not projected onto the plane, and the
  // first end goes before the second. Otherwise the ends must lie on opposite sides: from y -1 to
  // 3 the crossing is a quarter of the way, at x 1. A segment wholly below is a miss, just like
  // one above.
  const Case cases[] = {
      {"lying in the plane", {{Vec(0, 0, 0), Vec(1, 0, 0)}}, true, Vec(0, 0, 0)},
      {"parallel 1e-5 above", {{Vec(2, 1e-5f, 0), Vec(3, 1e-5f, 0)}}, true, Vec(2, 1e-5f, 0)},
      {"second end within EPS", {{Vec(2, 1, 0), Vec(3, 1e-5f, 0)}}, true, Vec(3, 1e-5f, 0)},
      {"crossing", {{Vec(0, -1, 0), Vec(4, 3, 0)}}, true, Vec(1, 0, 0)},
      {"parallel 1 above", {{Vec(0, 1, 0), Vec(1, 1, 0)}}, false, Vec(-7, -7, -7)},
      {"wholly below", {{Vec(0, -1, 0), Vec(1, -3, 0)}}, false, Vec(-7, -7, -7)},
  };
  // The plane's point is away from the segments on purpose; only its height along the normal
  // should matter.
  const Plane floor{Vec(5, 0, 5), Vec(0, 1, 0)};
  for (const Case &c : cases) {
    Vec contact(-7, -7, -7);
    EXPECT_EQ(Cuts(c.edge, floor, &contact), c.cuts) << c.what;
    EXPECT_EQ(contact, c.contact) << c.what;
    EXPECT_EQ(Cuts(c.edge, floor, nullptr), c.cuts) << c.what;
  }
}

TEST(EdgeCuts, PointOnPreparedSegment) {
  struct Case {
    Vec2 point;
    Bool on;
    Vec2 snapped;
  };
  // Float points 3e-5 off are still on the segment and 4e-5 off are not, which brackets EPS. Near
  // an end the result is the end itself; elsewhere it is the tested point, without being moved
  // onto the line.
  const Case cases[] = {
      {Vec2(1, 3e-5f), true, Vec2(1, 3e-5f)},  // within EPS across: the point itself
      {Vec2(1, -4e-5f), false, Vec2(-7, -7)},
      {Vec2(-3e-5f, 1e-5f), true, Vec2(0, 0)},  // near the start: snapped onto it
      {Vec2(2.00003f, 0), true, Vec2(2, 0)},
      {Vec2(2.0001f, 0), false, Vec2(-7, -7)},
  };
  PreparedEdge2 e;
  e.set(Vec2(0, 0), Vec2(2, 0));
  PreparedEdge e3;
  e3.set(Vec(0, 0, 0), Vec(0, 0, 2));
  for (const Case &c : cases) {
    Vec2 snapped(-7, -7);
    EXPECT_EQ(Cuts(c.point, e, &snapped), c.on) << c.point.x << "," << c.point.y;
    EXPECT_EQ(snapped, c.snapped) << c.point.x << "," << c.point.y;
    Vec snapped3(-7, -7, -7);
    // The same cases in 3-D, with the segment laid along z: the 2-D x becomes z and the 2-D y
    // becomes x.
    EXPECT_EQ(Cuts(Vec(c.point.y, 0, c.point.x), e3, &snapped3), c.on);
    // The middle coordinate has no 2-D counterpart: it is 0 after a hit, and after a miss it must
    // still be -7 like the others.
    EXPECT_EQ(snapped3, Vec(c.snapped.y, c.snapped.x == -7 ? -7 : 0, c.snapped.x));
  }
  // The double forms use EPSD.
  PreparedEdgeD2 d;
  d.set(VecD2(0, 0), VecD2(2, 0));
  // 4e-7 is within the double tolerance and 1e-6 is not, although the float forms would accept
  // both.
  EXPECT_TRUE(Cuts(VecD2(1, 4e-7), d, nullptr));
  EXPECT_FALSE(Cuts(VecD2(1, 1e-6), d, nullptr));
  PreparedEdgeD d3;
  d3.set(VecD(0, 0, 0), VecD(2, 0, 0));
  EXPECT_TRUE(Cuts(VecD(2 + 4e-7, 0, 0), d3, nullptr));
  EXPECT_FALSE(Cuts(VecD(1, 0, 1e-6), d3, nullptr));
}

TEST(EdgeCuts, ZeroLengthSegmentHoldsOnlyItsPoint) {
  // Its direction and normal are zero, so only the distance to the point can decide.
  PreparedEdge2 dot;
  dot.set(Vec2(1, 1), Vec2(1, 1));
  Vec2 snapped(-7, -7);
  // Products with a zero direction and normal are all 0, so tests along and across the segment
  // would accept this distant point.
  EXPECT_FALSE(Cuts(Vec2(5, -3), dot, &snapped));
  EXPECT_EQ(snapped, Vec2(-7, -7));
  EXPECT_TRUE(Cuts(Vec2(1, 1 + 1e-5f), dot, &snapped));
  EXPECT_EQ(snapped, Vec2(1, 1));
  PreparedEdge2 line;
  line.set(Vec2(0, 0), Vec2(2, 0));
  // The same holds for two segments: the dot at (1, 1) is 1 above the line and must not count as a
  // contact.
  EXPECT_EQ(Cuts(line, dot, nullptr), 0);
  PreparedEdge dot3;
  dot3.set(Vec(1, 1, 1), Vec(1, 1, 1));
  EXPECT_FALSE(Cuts(Vec(5, -3, 0), dot3, nullptr));
}

TEST(EdgeCuts, ContactOfTwoSegments) {
  auto prepared = [](Vec2 a, Vec2 b) {
    // The set call returns the prepared segment, so it can be filled and copied out in one
    // expression.
    PreparedEdge2 e;
    return e.set(a, b);
  };
  struct Case {
    const char *what;
    PreparedEdge2 a, b;
    Int count;
    Edge2 contact;
  };
  const Vec2 unset(-7, -7);
  // The count is 2 for an overlap along a shared line, with both of its ends written, 1 for a
  // single point and 0 for none. When b lies inside a, the contact is given in b's own order, (3,
  // 0) before (1, 0). Points beyond the count stay unset.
  const Case cases[] = {
      {"collinear overlapping", prepared(Vec2(0, 0), Vec2(2, 0)), prepared(Vec2(1, 0), Vec2(3, 0)), 2, {{Vec2(1, 0), Vec2(2, 0)}}},
      {"b inside a", prepared(Vec2(0, 0), Vec2(4, 0)), prepared(Vec2(3, 0), Vec2(1, 0)), 2, {{Vec2(3, 0), Vec2(1, 0)}}},
      {"sharing an end", prepared(Vec2(0, 0), Vec2(1, 0)), prepared(Vec2(1, 0), Vec2(1, 1)), 1, {{Vec2(1, 0), unset}}},
      {"crossing diagonals", prepared(Vec2(0, 0), Vec2(2, 2)), prepared(Vec2(0, 2), Vec2(2, 0)), 1, {{Vec2(1, 1), unset}}},
      {"an end of a on b", prepared(Vec2(1, 0), Vec2(1, 5)), prepared(Vec2(0, 0), Vec2(2, 0)), 1, {{Vec2(1, 0), unset}}},
      {"parallel", prepared(Vec2(0, 0), Vec2(2, 0)), prepared(Vec2(0, 1), Vec2(2, 1)), 0, {{unset, unset}}},
      {"crossing a's line beyond its end", prepared(Vec2(0, 0), Vec2(2, 0)), prepared(Vec2(3, -1), Vec2(3, 1)), 0, {{unset, unset}}},
  };
  for (const Case &c : cases) {
    Edge2 contact{{unset, unset}};
    EXPECT_EQ(Cuts(c.a, c.b, &contact), c.count) << c.what;
    EXPECT_EQ(contact.p[0], c.contact.p[0]) << c.what;
    EXPECT_EQ(contact.p[1], c.contact.p[1]) << c.what;
    // Without an output the answer is only whether there is a contact, so even an overlap yields 1
    // and not 2.
    EXPECT_EQ(Cuts(c.a, c.b, nullptr), c.count ? 1 : 0) << c.what;
  }
}

TEST(EdgeCuts, ContactOfTwoSegments3DAndDouble) {
  PreparedEdge a, b;
  a.set(Vec(0, 0, 0), Vec(2, 0, 0));
  Edge contact;
  // The prepared b is refilled inside each call; set returns it, so the call sees the new ends.
  EXPECT_EQ(Cuts(a, b.set(Vec(1, -1, 0), Vec(1, 1, 0)), &contact), 1);  // crossing
  EXPECT_EQ(contact.p[0], Vec(1, 0, 0));
  // Lines in 3-D seldom meet exactly, so passing at a distance within the tolerance counts as
  // crossing: 2e-5 does, 1e-4 in the next check doesn't.
  EXPECT_EQ(Cuts(a, b.set(Vec(1, -1, 2e-5f), Vec(1, 1, 2e-5f)), nullptr), 1);  // passing within EPS
  EXPECT_EQ(Cuts(a, b.set(Vec(1, -1, 1e-4f), Vec(1, 1, 1e-4f)), nullptr), 0);  // passing further away
  EXPECT_EQ(Cuts(a, b.set(Vec(3, -1, 0), Vec(3, 1, 0)), nullptr), 0);          // meeting a's line beyond its end
  EXPECT_EQ(Cuts(a, b.set(Vec(1, 0, 0), Vec(5, 0, 0)), &contact), 2);          // collinear overlapping
  EXPECT_EQ(contact.p[0], Vec(1, 0, 0));
  EXPECT_EQ(contact.p[1], Vec(2, 0, 0));

  PreparedEdgeD2 ad, bd;
  ad.set(VecD2(0, 0), VecD2(2, 2));
  EdgeD2 contact_d;
  EXPECT_EQ(Cuts(ad, bd.set(VecD2(0, 2), VecD2(2, 0)), &contact_d), 1);
  EXPECT_EQ(contact_d.p[0], VecD2(1, 1));
  PreparedEdgeD a3, b3;
  a3.set(VecD(0, 0, 0), VecD(0, 0, 4));
  EdgeD contact_d3;
  // The end of one lies on the end of the other, which counts as one point.
  EXPECT_EQ(Cuts(a3, b3.set(VecD(0, 0, 4), VecD(0, 3, 4)), &contact_d3), 1);
  EXPECT_EQ(contact_d3.p[0], VecD(0, 0, 4));
}

TEST(EdgeCuts, PointSweptAgainstTheSegmentsFront) {
  PreparedEdge2 e;
  e.set(Vec2(0, 0), Vec2(2, 0));  // normal (0, -1): the front lies below
  Flt frac = -7;
  Vec2 hit(-7, -7);
  // The point starts 1 in front and moves 2 against the normal, so it arrives half way.
  EXPECT_TRUE(Sweep(Vec2(1, -1), Vec2(0, 2), e, &frac, &hit));
  EXPECT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec2(1, 0));
  frac = -7;
  hit = Vec2(-7, -7);
  EXPECT_FALSE(Sweep(Vec2(1, 1), Vec2(0, -2), e, &frac, &hit));  // along the normal, through the segment
  EXPECT_FALSE(Sweep(Vec2(3, -1), Vec2(0, 2), e, &frac, &hit));  // the line is hit beyond the end
  // Both misses above ran with these outputs, so the check covers the wrong side as well as the
  // hit beyond the end.
  EXPECT_EQ(frac, -7);
  EXPECT_EQ(hit, Vec2(-7, -7));
  // The ends belong to the segment, and both outputs may be left out.
  EXPECT_TRUE(Sweep(Vec2(2, -1), Vec2(0, 1), e, nullptr, nullptr));  // at the end itself

  PreparedEdgeD2 d;
  d.set(VecD2(0, 0), VecD2(0, 4));  // normal (1, 0)
  Dbl frac_d;
  VecD2 hit_d;
  // The front is +x here: from x 3 the point needs 3 of its 4 to reach the segment at x 0, and y
  // stays 1.
  EXPECT_TRUE(Sweep(VecD2(3, 1), VecD2(-4, 0), d, &frac_d, &hit_d));
  EXPECT_EQ(frac_d, 0.75);
  EXPECT_EQ(hit_d, VecD2(0, 1));
}
