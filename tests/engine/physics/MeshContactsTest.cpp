#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Shape.h"
#include "math/MatrixRotations.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysPart.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
Flt EdgeContactsFlat(Int, Int) { return 0; }

// How the flat 8 x 8 grid of unit cells (two triangles each, the diagonal from (x + 1, z) to
// (x, z + 1)) becomes the floor: the mesh alone, scaled by the actor, or beside a second shape
// so that it sits in a compound.
enum class EdgeFloor { ALONE, SCALED, COMPOUND };

struct EdgeDrop {
  const char *name;
  EdgeFloor floor;
  Vec centre;  // of the box's bottom face, in the grid's cells (the floor's scale applied after)
  Flt turn;    // about y, radians
};
}  // namespace

// A unit box dropped from 0.1 above a flat triangle-mesh floor where cell edges run under it is
// at rest within a second: the contacts of all the triangles under it are its corners, pushing
// straight up (not along the tilted normals of the edges between triangles), so it does not
// rock. Named placements on each kind of floor, then placements and turns spread over a cell.
TEST(MeshContacts, ABoxDroppedAcrossCellEdgesRestsWithinASecond) {
  std::vector<EdgeDrop> drops = {
      {"across a cell edge", EdgeFloor::ALONE, Vec(4, 0, 4.5f), 0},
      {"on a corner of four cells", EdgeFloor::ALONE, Vec(4, 0, 4), 0},
      {"turned across the diagonals", EdgeFloor::ALONE, Vec(4.5f, 0, 4.5f), PI_2 / 2},
      {"turned a little across a corner", EdgeFloor::ALONE, Vec(3, 0, 5), 0.3f},
      {"on a scaled floor across a cell edge", EdgeFloor::SCALED, Vec(4, 0, 4.25f), 0},
      {"on a scaled floor, turned", EdgeFloor::SCALED, Vec(4, 0, 4), 0.5f},
      {"on a floor in a compound across a cell edge", EdgeFloor::COMPOUND, Vec(4, 0, 4.5f), 0},
      {"on a floor in a compound, turned", EdgeFloor::COMPOUND, Vec(4.5f, 0, 4.5f), PI_2 / 2},
  };
  for (Int i = 0; i < 8; i++) {
    Flt f = Flt(i);
    drops.push_back({"spread over a cell", EdgeFloor::ALONE, Vec(3 + (f * 0.37f - std::floor(f * 0.37f)), 0, 3 + (f * 0.61f - std::floor(f * 0.61f))), (i % 4) * 0.2f});
  }
  for (const EdgeDrop &drop : drops) {
    SCOPED_TRACE(testing::Message() << drop.name << " at " << drop.centre.x << ", " << drop.centre.z << " turned " << drop.turn);
    PhysicsWorld world;
    MeshBase grid;
    XNTest::HeightGrid(grid, 8, EdgeContactsFlat);
    PhysPart part;
    part.createMesh(grid, false);
    ASSERT_EQ(part.type, PHYS_MESH);
    Vec scale(1, 1, 1);
    if (drop.floor == EdgeFloor::SCALED) scale = Vec(2, 1, 0.5f);
    Actor floor;
    if (drop.floor == EdgeFloor::COMPOUND) {
      ActorShapes shapes;
      shapes.add(part, scale).add(Box(Vec(-3, -3, -3), Vec(-2, -2, -2)));
      floor.create(shapes, 0);
    } else {
      floor.create(part, 0, scale, false);
    }
    ASSERT_NE(floor.actor, nullptr);
    ASSERT_EQ(floor.dynamic, nullptr);

    Actor box;
    box.create(Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), 1);
    Vec at(drop.centre.x * scale.x, 0.6f, drop.centre.z * scale.z);
    box.pos(at).orn(Matrix3().setRotateY(drop.turn));
    PhysicsWorld::Run(60);

    EXPECT_LT(box.angVel().length(), 0.01f);
    EXPECT_NEAR(box.pos().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.orn().y.y, 1, 1e-4f);
  }
}
