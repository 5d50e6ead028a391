// A voxel area as the tutorial's volume world makes it: cells filled from a height function, the
// render mesh built with the tutorial's arguments on the memory display, then the physics parts
// placed by the area's matrix and the static actors made from them, all with real Bullet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "geometry/Box.h"
#include "physics/Actor.h"
#include "physics/backend/Scene.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
constexpr Int SmokeSide = 16;
// Column heights 1 .. 11 over the area, with a flat plateau at 9 around (8, 8).
Int SmokeHeight(Int x, Int z) {
  if (x >= 5 && x <= 10 && z >= 5 && z <= 10) return 9;
  return 6 + Int(std::lround(5 * std::sin(Flt(x) * 0.45f) * std::cos(Flt(z) * 0.35f)));
}

struct BlocksSmoke : MemoryDisplay {
  AnyMaterials materials;
  PhysicsWorld world;
  MaterialPtr stone{u"stone"};
};
}  // namespace

TEST_F(BlocksSmoke, BuiltAreaTakesRaysAndHoldsABox) {
  Blocks b;
  b.create(SmokeSide, 1);
  Int top = 0;
  for (Int z = 0; z < SmokeSide; z++)
    for (Int x = 0; x < SmokeSide; x++) {
      top = std::max(top, SmokeHeight(x, z));
      for (Int y = 0; y < SmokeHeight(x, z); y++) ASSERT_TRUE(b.set(x, y, z, stone));
    }
  BlocksOcclusion occlusion;
  occlusion.create(2, 1, 0, 0, 0, false);
  b.build(1, &occlusion, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), true, -1);
  ASSERT_EQ(b.mesh.partCount(), 1);
  EXPECT_EQ(b.mesh.box.min, Vec(0, 0, 0));
  EXPECT_EQ(b.mesh.box.max, Vec(Flt(SmokeSide), Flt(top), Flt(SmokeSide)));

  // The area's corner away from the origin; the actors come after the parts, as the world's
  // finish makes them.
  const Vec corner(32, 0, -16);
  b.buildPhysics(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), corner), nullptr, false);
  EXPECT_EQ(Physics.actors(), 0);
  b.createActors();
  EXPECT_EQ(Physics.actors(), top);  // one per layer
  for (const BlocksLayer &l : b.layers()) {
    ASSERT_NE(l.actor.actor, nullptr) << l.y;
    EXPECT_EQ(l.actor.dynamic, nullptr) << l.y;
  }

  // A ray down each column lands on the top face of its highest block.
  for (Int z = 0; z < SmokeSide; z++)
    for (Int x = 0; x < SmokeSide; x++) {
      Backend::RayHit hit;
      ASSERT_TRUE(PhysicsWorld::Scene().raycast(corner + Vec(Flt(x) + 0.5f, 50, Flt(z) + 0.5f), Vec(0, -1, 0), 100, 1, hit)) << x << "," << z;
      EXPECT_NEAR(hit.pos.y, Flt(SmokeHeight(x, z)), 1e-4f) << x << "," << z;
      EXPECT_NEAR(hit.normal.y, 1, 1e-4f) << x << "," << z;
    }

  // A unit box dropped on the plateau comes to rest on it.
  const Vec drop = corner + Vec(8, 12, 8);
  Actor box;
  box.create(Box(drop - Vec(0.5f, 0.5f, 0.5f), drop + Vec(0.5f, 0.5f, 0.5f)), 1);
  PhysicsWorld::Run(240);
  OBox placed{Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), box.matrix()};
  Vec corners[8];
  placed.toCorners(corners);
  Flt lowest = corners[0].y;
  for (const Vec &c : corners) lowest = std::min(lowest, c.y);
  EXPECT_NEAR(lowest, 9, 0.02f);
  EXPECT_NEAR(box.pos().x, drop.x, 2);  // still on the plateau
  EXPECT_NEAR(box.pos().z, drop.z, 2);
}
