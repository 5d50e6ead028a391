#include "game/PathWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/PathMesh.h"
#include "game/PathMeshData.h"
#include "game/PathObstacle.h"
#include "game/PathSettings.h"
#include "graphics/ObjectMatrices.h"
#include "support/PathAreas.h"
#include "engine/graphics/RecordingVtxInd.h"

using namespace XN;

namespace {
Flt PathLength(const Memc<Vec> &path) {
  Flt length = 0;
  for (Int i = 1; i < path.elms(); i++) length += (path[i] - path[i - 1]).length();
  return length;
}

// The technique names drawing asks the main shader's finder for, passed on to the finder before.
std::vector<std::string> PathWorldDrawTechNames;
ShaderTech *(*PathWorldDrawInnerFinder)(CChar8 *name) = nullptr;
ShaderTech *PathWorldDrawFinder(CChar8 *name) {
  PathWorldDrawTechNames.push_back(name);
  return PathWorldDrawInnerFinder(name);
}

// Two flat areas side by side, cells (0, 0) and (1, 0), in a world of 32-unit tiles.
struct PathWorldTwoAreas : testing::Test {
  PathSettings settings;
  MeshBase ground[2];
  PathMesh mesh[2];
  PathWorld world;
  const Vec start{4, 0, 16}, end{60, 0, 16};

  PathWorldTwoAreas() {
    EXPECT_TRUE(world.create(32));
    for (Int i = 0; i < 2; i++) {
      XNTest::PathArea(ground[i], VecI2(i, 0));
      EXPECT_TRUE(mesh[i].create(ground[i], VecI2(i, 0), settings));
      EXPECT_TRUE(world.setTile(mesh[i], true));
    }
  }
};
}  // namespace

TEST(PathWorldTest, CreatesWithThePackagedDetour) {
  PathWorld world;
  EXPECT_TRUE(world.create(64));  // the tile cap leaves Detour its salt bits
  EXPECT_EQ(world.tileSize(), 64.f);
  EXPECT_EQ(world.tiles(), 0);
  world.del();
  EXPECT_EQ(world.tileSize(), 0.f);
  Memc<Vec> path;
  Vec out;
  EXPECT_FALSE(world.findPath(Vec(0, 0, 0), Vec(1, 0, 1), path));
  EXPECT_FALSE(world.nearest(Vec(1, 2, 3), Vec(1, 1, 1), out));
  EXPECT_EQ(out, Vec(1, 2, 3));
}

TEST_F(PathWorldTwoAreas, StraightPathAcrossTwoTiles) {
  EXPECT_EQ(world.tiles(), 2);
  EXPECT_EQ(world.tileAt(VecI2(1, 0)), mesh[1].data());
  EXPECT_FLOAT_EQ(world.agentRadius(), 0.33f);
  Memc<Vec> path;
  ASSERT_TRUE(world.findPath(start, end, path));
  ASSERT_EQ(path.elms(), 2);
  EXPECT_NEAR(PathLength(path), 56, 0.01f);
  for (Int max : {0, 5000, -3}) {  // out of 1..2048: at most 2048
    ASSERT_TRUE(world.findPath(start, end, path, max));
    EXPECT_EQ(path.elms(), 2);
  }
  ASSERT_TRUE(world.findPath(start, end, path, 1));
  EXPECT_EQ(path.elms(), 1);
  EXPECT_FALSE(world.findPath(start, end, path, 0, 0));  // filter 0 admits no polygon
  EXPECT_EQ(path.elms(), 0);
  EXPECT_TRUE(world.findPath(start, end, path, 0, 7));  // 7 is filter 3
}

TEST_F(PathWorldTwoAreas, SameMeshTwiceAndCellMismatch) {
  EXPECT_TRUE(world.setTile(mesh[0], true));
  EXPECT_EQ(world.tiles(), 2);
  EXPECT_TRUE(world.clearTile(VecI2(0, 0)));
  EXPECT_EQ(world.tiles(), 1);
  EXPECT_FALSE(mesh[0].info().inWorld);
  mesh[0].data()->x = 5;  // a cell that its tile's header does not name
  EXPECT_FALSE(world.setTile(mesh[0], true));
  EXPECT_EQ(world.tiles(), 1);
  mesh[1].del();
  EXPECT_EQ(world.tiles(), 0);
  EXPECT_EQ(world.tileAt(VecI2(1, 0)), nullptr);
}

TEST_F(PathWorldTwoAreas, PartialPaths) {
  // A wall across the second area cuts the end off.
  PathObstacle wall;
  ASSERT_TRUE(wall.set(Shape(Box(Vec(40, -1, -10), Vec(44, 3, 42))), &world));
  Memc<Vec> path;
  EXPECT_FALSE(world.findPath(start, end, path));
  EXPECT_EQ(path.elms(), 0);
  ASSERT_TRUE(world.findPath(start, end, path, 0, 3, true));
  EXPECT_GT(path.last().x, 38.f);  // the closest point of the last polygon reached
  EXPECT_LT(path.last().x, 40 - 0.33f);
}

TEST_F(PathWorldTwoAreas, BoxObstacleDetoursAndRebuildsOnlyItsTiles) {
  Memc<Vec> path;
  const Box block(Vec(10, -1, 6), Vec(14, 3, 26));
  PathObstacle obstacle;
  ASSERT_TRUE(obstacle.set(Shape(block), &world));
  EXPECT_EQ(world.rebuilds(), 2);  // both tiles were rebuilt when they entered
  ASSERT_TRUE(world.findPath(start, end, path));
  EXPECT_EQ(world.rebuilds(), 3);  // only the tile under the widened box
  EXPECT_GT(PathLength(path), 56.5f);
  Box widened = block;
  widened.extend(Vec(0.33f, 0, 0.33f));
  for (Int i = 1; i < path.elms(); i++)
    for (Flt f = 0; f <= 1; f += 0.01f) {
      const Vec p = path[i - 1] + (path[i] - path[i - 1]) * f;
      EXPECT_FALSE(p.x > widened.min.x + 0.01f && p.x < widened.max.x - 0.01f && p.z > widened.min.z + 0.01f && p.z < widened.max.z - 0.01f)
          << p.x << " " << p.z;
    }
  EXPECT_EQ(obstacle.shape().type, SHAPE_BOX);

  obstacle.del();
  ASSERT_TRUE(world.findPath(start, end, path));
  EXPECT_NEAR(PathLength(path), 56, 0.01f);
  EXPECT_EQ(obstacle.shape().type, SHAPE_NONE);
}

TEST_F(PathWorldTwoAreas, ObstacleKinds) {
  PathObstacle obstacle;
  EXPECT_FALSE(obstacle.set(Shape(Circle(1, Vec2(16, 16))), &world));
  EXPECT_EQ(obstacle.shape().type, SHAPE_NONE);
  EXPECT_TRUE(obstacle.set(Shape(), &world));
  EXPECT_FALSE(obstacle.set(Shape(Ball(1, Vec(16, 0, 16))), nullptr));  // no world manager yet
  ASSERT_TRUE(obstacle.set(Shape(Ball(1, Vec(16, 0, 16))), &world));
  EXPECT_EQ(world.obstacles().elms(), 1);
  obstacle = Shape(Capsule(1, 4, Vec(16, 0, 16), Vec(0, 1, 0)));
  EXPECT_EQ(obstacle.shape().type, SHAPE_CAPSULE);
  obstacle = Shape(Circle(1, Vec2(16, 16)));  // unsupported: the entry goes
  EXPECT_EQ(world.obstacles().elms(), 0);
  PathObstacle unplaced;
  unplaced = Shape(Ball(1, Vec(16, 0, 16)));
  EXPECT_EQ(unplaced.shape().type, SHAPE_NONE);

  // Every supported kind cuts a hole at its place: the nearest walkable point moves away.
  const Matrix frame(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(16, 0, 16));
  OBox obox{Box(Vec(-2, -1, -2), Vec(2, 1, 2)), frame};
  const Shape kinds[] = {Shape(Vec(16, 0, 16)), Shape(Edge{{Vec(16, 0, 12), Vec(16, 0, 20)}}), Shape(obox),
                         Shape(Tube(2, 4, Vec(16, 0, 16), Vec(0, 1, 0))),
                         Shape(Pyramid(OrientP(Vec(0, -1, 0), Vec(0, 0, 1), Vec(16, 3, 16)), 1, 3))};
  for (const Shape &kind : kinds) {
    ASSERT_TRUE(obstacle.set(kind, &world)) << kind.type;
    Vec out;
    ASSERT_TRUE(world.nearest(Vec(16, 0, 16), Vec(8, 4, 8), out)) << kind.type;
    EXPECT_GT(mesh[0].info().obstacleTileBytes, 0) << kind.type;
    // A point's hole (two cells) is smoothed away by the contours; the others remain.
    if (kind.type != SHAPE_POINT) {
      EXPECT_GT(std::fabs(out.x - 16) + std::fabs(out.z - 16), 0.1f) << kind.type;
    }
  }
  world.del();  // the world's del forgets its obstacles
  EXPECT_EQ(obstacle.shape().type, SHAPE_NONE);
}

TEST_F(PathWorldTwoAreas, WallQueries) {
  Vec out;
  // The wall: the world's outer edge at x = 0, where the first tile ends.
  const Flt wall = 0;
  ASSERT_TRUE(world.nearest(Vec(-5, 0, 16), Vec(5, 5, 5), out));
  EXPECT_NEAR(out.x, wall, 0.1f);
  EXPECT_FALSE(world.nearest(Vec(200, 0, 200), Vec(1, 1, 1), out));
  EXPECT_EQ(out, Vec(200, 0, 200));

  Flt distance;
  Vec hit, normal;
  ASSERT_TRUE(world.wallDistance(Vec(1, 0, 16), 5, distance, hit, normal));
  EXPECT_NEAR(distance, 1 - wall, 0.1f);
  EXPECT_NEAR(normal.x, 1, 0.01f);
  EXPECT_FALSE(world.wallDistance(Vec(16, 0, 16), 5, distance, hit, normal));
  EXPECT_EQ(distance, 0.f);
  EXPECT_EQ(normal, Vec(0, 0, 0));

  Flt t;
  ASSERT_TRUE(world.ray(Vec(16, 0, 16), Vec(-10, 0, 16), t, hit, normal));
  EXPECT_NEAR(hit.x, wall, 0.1f);
  EXPECT_NEAR(t, (16 - wall) / 26, 0.01f);
  EXPECT_NEAR(normal.x, 1, 0.01f);
  EXPECT_FALSE(world.ray(Vec(16, 0, 16), Vec(40, 0, 20), t, hit, normal));
  EXPECT_EQ(t, 1.f);
  EXPECT_EQ(hit, Vec(40, 0, 20));
}

TEST_F(PathWorldTwoAreas, DrawRecordsArea1GreenAndNoObstacleArea) {
  PathObstacle obstacle;
  const Box block(Vec(10, -1, 6), Vec(14, 3, 26));
  ASSERT_TRUE(obstacle.set(Shape(block), &world));
  XNTest::RecordingVtxInd device;
  PathWorldDrawInnerFinder = VtxIndTechFinder;
  VtxIndTechFinder = PathWorldDrawFinder;
  PathWorldDrawTechNames.clear();
  SetOneMatrix(Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(7, 8, 9)));
  world.draw(128, 0.5f, Color(255, 0, 0, 255), Color(0, 0, 255, 0));
  VtxIndTechFinder = PathWorldDrawInnerFinder;
  // Lifted by the object matrix, not by moving the vertices: the identity moved up by the height,
  // and every batch drawn with the technique that places its positions by that matrix.
  EXPECT_EQ(ObjMatrix.x, Vec(1, 0, 0));
  EXPECT_EQ(ObjMatrix.y, Vec(0, 1, 0));
  EXPECT_EQ(ObjMatrix.z, Vec(0, 0, 1));
  EXPECT_EQ(ObjMatrix.pos, Vec(0, 0.5f, 0));
  ASSERT_FALSE(PathWorldDrawTechNames.empty());
  for (const std::string &name : PathWorldDrawTechNames) EXPECT_EQ(name, "Draw3DColObj");
  ASSERT_GT(device.tris.size(), 0u);
  ASSERT_EQ(device.colors.size(), device.drawn3D.size());
  // Faces green, edges in the outer colour: the inner colour's alpha is 0.
  size_t green = 0, red = 0;
  for (const Color &c : device.colors) {
    green += XNTest::RecordingVtxInd::Text(c) == "0,255,0,128";
    red += XNTest::RecordingVtxInd::Text(c) == "255,0,0,255";
  }
  EXPECT_EQ(green, 3 * device.tris.size());
  EXPECT_EQ(red, 2 * device.lines.size());
  for (const auto &t : device.tris) {
    const Vec centre = (t[0] + t[1] + t[2]) / 3;
    EXPECT_NEAR(centre.y, 0, 0.3f);  // the tile's own heights
    EXPECT_FALSE(centre.x > 10.5f && centre.x < 13.5f && centre.z > 6.5f && centre.z < 25.5f) << centre.x << " " << centre.z;
  }
  ASSERT_GT(device.lines.size(), 0u);
}
