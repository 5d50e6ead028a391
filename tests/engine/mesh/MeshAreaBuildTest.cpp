// The tutorial's area build sequence over mesh operations, on a 65 x 65 heightfield mesh made
// here: scaled to the area size, geometry read back from the buffers, simplified, buffers
// rebuilt, box set, geometry dropped; then the physics geometry merged from the level with
// positions and faces only and simplified again.
#include <gtest/gtest.h>

#include <cmath>

#include "math/Matrix.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
constexpr Int AreaRes = 65;
constexpr Flt AreaSize = 64;

// A terrain part as the heightmap builder leaves it: buffers only. Heights over the unit square
// in x and z (the grid's (x, y) laid onto (x, z), which turns its faces up).
void HeightfieldPart(Mesh &mesh) {
  MeshPart &p = mesh.New();
  p.base.createGrid(AreaRes, AreaRes, VERTEX_NORMAL | VERTEX_UV0);
  for (Int i = 0; i < p.base.vertexCount; i++) {
    Vec &v = p.base.position[i];
    v = Vec(v.x, 0.1f * std::sin(v.x * 6) * std::cos(v.y * 4) + 0.05f * v.x, v.y);
  }
  p.base.setNormals();
  p.setRender(true, true);
  p.delBase();
}
}  // namespace

class MeshAreaBuild : public XNTest::MemoryDisplay {};

TEST_F(MeshAreaBuild, TutorialSequenceGivesADrawableMeshAndPhysicsGeometry) {
  Mesh mesh;
  HeightfieldPart(mesh);
  ASSERT_TRUE(mesh.parts[0].hasRender());
  ASSERT_FALSE(mesh.parts[0].hasBase());

  mesh.scaleMove(Vec(AreaSize, AreaSize, AreaSize), Vec(0, 0, 0));
  for (MeshPart &p : mesh.parts)  // the base from the buffers where the part has none
    if (!p.hasBase()) p.base.create(p.render, 0xFFFFFFFF);
  ASSERT_EQ(mesh.parts[0].base.vertexCount, AreaRes * AreaRes);
  Int before = mesh.parts[0].base.triCount;
  mesh.simplify(1, 0.05f, 1, 0.03f, 0.08f, 3.1415927f, true, 0, SIMPLIFY_PLANE_MAX);
  Int after = mesh.parts[0].base.triCount;
  EXPECT_GT(after, 0);
  EXPECT_LT(after, before);
  for (MeshPart &p : mesh.parts) p.setRender(true, true);
  ASSERT_TRUE(mesh.setBox());
  for (MeshPart &p : mesh.parts) p.delBase();

  // Drawable: the buffers hold the simplified triangles and draw them whole.
  MeshPart &part = mesh.parts[0];
  EXPECT_FALSE(part.hasBase());
  EXPECT_EQ(part.render.triCount, after);
  EXPECT_NEAR(mesh.box.max.x, AreaSize, 1e-3f);
  EXPECT_NEAR(mesh.box.max.z, AreaSize, 1e-3f);
  part.render.set();
  gl.clearCalls();
  part.render.draw();
  ASSERT_EQ(gl.draws().elms(), 1);
  EXPECT_EQ(gl.draws()[0].vertices, after * 3);

  // Physics: the visible parts merged with positions and faces only, simplified in place.
  MeshBase phys;
  phys.create(mesh, VERTEX_POSITION | TRI_VERTICES | QUAD_VERTICES, false);
  EXPECT_EQ(phys.flag(), UInt(VERTEX_POSITION | TRI_VERTICES));
  EXPECT_EQ(phys.triCount, after);
  phys.simplify(1, 0.05f, 1, 1, 1, 3.1415927f, true, 0, SIMPLIFY_PLANE_MAX);
  EXPECT_GT(phys.vertexCount, 0);
  EXPECT_GT(phys.triCount, 0);
  Box box;
  ASSERT_TRUE(phys.getBox(box));
  EXPECT_NEAR(box.max.x, AreaSize, 1e-3f);
  EXPECT_GT(phys.area(), AreaSize * AreaSize);  // a bumpy surface over the whole area
}
