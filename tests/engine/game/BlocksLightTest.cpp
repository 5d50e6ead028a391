#include <gtest/gtest.h>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "math/ColorArithmetic.h"
#include "mesh/MeshBase.h"
#include "support/ColorWord.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using namespace XNTest;

namespace {
// A map of one area at (0, 0).
struct BlocksOneAreaMap : BlocksMap {
  Blocks *area = nullptr;
  Blocks *get(Int x, Int z) const override { return x == 0 && z == 0 ? area : nullptr; }
};

struct BlocksLights : MemoryDisplay {
  AnyMaterials materials;
  MaterialPtr stone{u"stone"};
  Blocks floor;
  BlocksOcclusion tutorial;

  void SetUp() override {
    MemoryDisplay::SetUp();
    tutorial.create(2, 1, 0, 0, 0, false);
    floor.create(8, 1);
    for (Int z = 0; z < 8; z++)
      for (Int x = 0; x < 8; x++) floor.set(x, 0, z, stone);
  }
  // The colour of the Up-facing vertex at pos after a build with lights.
  Color upColor(const Vec &pos, const Memp<BlocksLight> &lights) {
    floor.build(1, &tutorial, nullptr, VecI2(0, 0), nullptr, lights, false, -1);
    const MeshBase &m = floor.mesh.parts[0].base;
    for (Int v = 0; v < m.vertexCount; v++)
      if (m.position[v].x == pos.x && m.position[v].y == pos.y && m.position[v].z == pos.z && m.normal[v].y > 0.9f) return m.color[v];
    ADD_FAILURE() << "no vertex";
    return Color(0, 0, 0, 0);
  }
};
}  // namespace

TEST_F(BlocksLights, PointLightsFallOffWithDistanceAndShadows) {
  BlocksMap empty;
  Vec out;
  BlocksLight light{4, Vec(2, 3, 2), Vec(0.5f, 0.25f, 0)};
  Memp<BlocksLight> lights(&light, 1);
  empty.light(out, Vec(2, 3, 2), nullptr, lights);  // at the light: weight 1
  EXPECT_FLOAT_EQ(out.x, 1.5f);
  EXPECT_FLOAT_EQ(out.y, 1.25f);
  EXPECT_FLOAT_EQ(out.z, 1);
  empty.light(out, Vec(2, 3, 4), nullptr, lights);  // half the range away: 3/4
  EXPECT_FLOAT_EQ(out.x, 1.375f);
  empty.light(out, Vec(2, 3, 7), nullptr, lights);  // out of range
  EXPECT_FLOAT_EQ(out.x, 1);

  // Through a map: a block between the point and the light casts its shadow.
  BlocksOneAreaMap map;
  map.area = &floor;
  map.set(8, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  map.light(out, Vec(2, 1.5f, 2.5f), nullptr, lights);
  EXPECT_FLOAT_EQ(out.x, 1 + 0.5f * (1 - 2.5f / 16));
  floor.set(2, 2, 2, stone);
  map.light(out, Vec(2, 1.5f, 2.5f), nullptr, lights);
  EXPECT_FLOAT_EQ(out.x, 1);
  // The ambient term: open ground is full light, a point under the floor reads the occlusion
  // of its vertex (125: 130 of 255 blocked) as 2 - 2 * 130 / 255.
  map.light(out, Vec(6, 1, 6), &tutorial, Memp<BlocksLight>());
  EXPECT_FLOAT_EQ(out.x, 1);
  map.light(out, Vec(3.2f, 0.3f, 3), &tutorial, Memp<BlocksLight>());
  EXPECT_FLOAT_EQ(out.x, 2 - 2 * 130.0f / 255);
  EXPECT_FLOAT_EQ(out.z, out.x);
}

TEST_F(BlocksLights, ALightAtAVertexAddsItsWholeColour) {
  floor.set(4, 1, 4, stone);  // a block beside the vertex (4, 1, 3): occlusion below 255
  Color dark = upColor(Vec(4, 1, 3), Memp<BlocksLight>());
  ASSERT_LT(dark.r, 255);
  BlocksLight at{2, Vec(4, 1, 3), Vec(0.2f, 0.4f, 0)};
  Color lit = upColor(Vec(4, 1, 3), Memp<BlocksLight>(&at, 1));
  EXPECT_EQ(Rgba(lit), Rgba(ColorAdd(dark, Color(51, 102, 0, 255))));
  // Beside the vertex on its own plane the light meets the face edge-on: nothing added.
  EXPECT_EQ(Rgba(upColor(Vec(3, 1, 3), Memp<BlocksLight>(&at, 1))), Rgba(upColor(Vec(3, 1, 3), Memp<BlocksLight>())));
  // With a map the lights are in world space: this area placed at map cell (1, 0) takes the
  // light moved by one area width (and its shadow rays go through the map).
  struct Shifted : BlocksMap {
    Blocks *area;
    Blocks *get(Int x, Int z) const override { return x == 1 && z == 0 ? area : nullptr; }
  } map;
  map.area = &floor;
  map.set(8, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  BlocksLight world{2, Vec(12, 1, 3), Vec(0.2f, 0.4f, 0)};
  floor.build(1, &tutorial, nullptr, VecI2(1, 0), &map, Memp<BlocksLight>(&world, 1), false, -1);
  const MeshBase &m = floor.mesh.parts[0].base;
  Int found = 0;
  for (Int v = 0; v < m.vertexCount; v++)
    if (m.position[v].x == 4 && m.position[v].y == 1 && m.position[v].z == 3 && m.normal[v].y > 0.9f) {
      found++;
      EXPECT_EQ(Rgba(m.color[v]), Rgba(lit));
    }
  EXPECT_EQ(found, 1);
  // Above the vertex, half the range up: three quarters of the colour.
  BlocksLight above{2, Vec(4, 2, 3), Vec(0.4f, 0.4f, 0.4f)};
  EXPECT_EQ(Rgba(upColor(Vec(4, 1, 3), Memp<BlocksLight>(&above, 1))), Rgba(ColorAdd(dark, Color(Vec(0.3f, 0.3f, 0.3f)))));
}
