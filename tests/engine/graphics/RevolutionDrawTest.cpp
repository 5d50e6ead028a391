/*
 * Draws tubes, cones, tori and capsules into a recording device and checks how many lines or quads
 * come out and where their points lie. The draw calls are not handed the recorder, so one has to
 * be constructed before the draw it is to catch, and a fresh one is used for each draw to keep the
 * counts apart. Positions are tested against the shape's own geometry, either between a slightly
 * larger and a slightly smaller copy or by distance to the surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Capsule.h"
#include "geometry/CapsuleCuts.h"
#include "geometry/Cone.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "geometry/TubeCuts.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
// Every recorded point lies on the surface: within the shape, and outside it when shrunk a little.
template <typename Inside> void ExpectOnSurface(const RecordingVtxInd &device, Inside inside) {
  // An empty recording passes this loop, so callers check the number of lines or quads as well.
  for (const auto &group : {device.lines, device.quads})
    for (const auto &points : group)
      for (const Vec &p : points) EXPECT_TRUE(inside(p)) << p.x << " " << p.y << " " << p.z;
}
}  // namespace

TEST(RevolutionDraw, TubeSegments) {
  const Tube tube(1, 2, Vec(1, 2, 3), Vec(0, 0, 1));
  // The margins absorb rounding. Radius and height scale together, so the side and both ends get
  // the same slack: 0.0001 outward and 0.001 inward.
  const Tube grown(1.0001f, 2.0002f, tube.pos, tube.up), shrunk(0.999f, 1.998f, tube.pos, tube.up);
  // Resolution asked for, segments drawn: negative means 24, below 3 becomes 3.
  for (const auto &[asked, n] : {std::pair{-1, 24}, std::pair{1, 3}, std::pair{5, 5}}) {
    RecordingVtxInd filled;
    tube.draw(RED, true, asked);
    EXPECT_EQ(filled.quads.size(), size_t(n));
    ExpectOnSurface(filled, [&](const Vec &p) { return Cuts(p, grown) && !Cuts(p, shrunk); });
    // Quads face outward.
    for (const auto &q : filled.quads) {
      // The cross product of two successive edges gives the direction set by the winding order;
      // its dot product with the way from the tube's centre to the quad's is positive when that
      // direction points out.
      Vec normal = Cross(q[1] - q[0], q[2] - q[1]), centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      EXPECT_GT(Dot(normal, centre - tube.pos), 0);
    }
    RecordingVtxInd outline;
    tube.draw(RED, false, asked);
    // Three lines for each segment: 72 at the default of 24, 9 at the minimum of 3.
    EXPECT_EQ(outline.lines.size(), size_t(3 * n));
    ExpectOnSurface(outline, [&](const Vec &p) { return Cuts(p, grown) && !Cuts(p, shrunk); });
  }
}

TEST(RevolutionDraw, ConeSegments) {
  const Cone cone(2, 0.5f, 3, Vec(0, 0, 0), Vec(1, 0, 0));
  RecordingVtxInd filled;
  cone.draw(RED, true, -1);
  EXPECT_EQ(filled.quads.size(), 24u);
  for (const auto &q : filled.quads) {
    // The position is the cone's base and not its middle, so the larger copy starts 0.0001 lower
    // and is 0.0002 taller to gain slack at both ends.
    for (const Vec &p : q) EXPECT_TRUE(Cuts(p, Cone(2.0001f, 0.5001f, 3.0002f, Vec(-0.0001f, 0, 0), Vec(1, 0, 0))));
    EXPECT_TRUE(q[0].x == 3 && q[1].x == 3 && q[2].x == 0 && q[3].x == 0);  // upper rim first
  }
  RecordingVtxInd outline;
  cone.draw(RED, false, 0);
  // A resolution of 0 is not taken as the default: it is raised to 3 segments of three lines.
  EXPECT_EQ(outline.lines.size(), 9u);
}

TEST(RevolutionDraw, TorusGrid) {
  const Torus torus(3, 1, Vec(0, 1, 0), Vec(0, 1, 0));
  auto on_surface = [&](const Vec &p) {
    // The first term is the offset from the ring's centre line within its plane. For (4, 1, 0) it
    // is 4 - 3 = 1 with y 0, exactly the tube radius.
    Flt main = std::sqrt(p.x * p.x + p.z * p.z) - torus.R, y = p.y - torus.pos.y;
    return std::fabs(std::sqrt(main * main + y * y) - torus.r) < 1e-5f;
  };
  RecordingVtxInd filled;
  torus.draw(RED, true, -1, -1);
  EXPECT_EQ(filled.quads.size(), 144u);  // 12 by 12
  ExpectOnSurface(filled, on_surface);
  RecordingVtxInd outline;
  torus.draw(RED, false, 4, 2);
  // The count of 2 is raised to 3, and each of the 4 * 3 cells gives two lines.
  EXPECT_EQ(outline.lines.size(), size_t(2 * 4 * 3));
  ExpectOnSurface(outline, on_surface);
}

TEST(RevolutionDraw, CapsuleAsTubeAndCaps) {
  const Capsule capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0));
  const Capsule grown(1.0001f, 4.0002f, capsule.pos, capsule.up), shrunk(0.999f, 3.998f, capsule.pos, capsule.up);
  RecordingVtxInd filled;
  capsule.draw(RED, true, -1);
  // The side's 24 quads, then each cap's 24 segments by 8 rings.
  EXPECT_EQ(filled.quads.size(), size_t(24 + 2 * 24 * 7));
  ExpectOnSurface(filled, [&](const Vec &p) { return Cuts(p, grown) && !Cuts(p, shrunk); });
  // With h = 2r it is a ball of radius r: its resolution passed on for both counts.
  const Capsule round(1, 2, Vec(0, 0, 0), Vec(0, 1, 0));
  RecordingVtxInd ball;
  round.draw(RED, true, 4);
  // Four rings bound three bands of four quads, and no side quads are added.
  EXPECT_EQ(ball.quads.size(), size_t(4 * 3));
  for (const auto &q : ball.quads)
    for (const Vec &p : q) EXPECT_NEAR(p.length(), 1, 1e-5f);
}
