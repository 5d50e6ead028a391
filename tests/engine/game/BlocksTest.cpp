/*
 * Exercises how an area stores its blocks and how rays find them, without building render or
 * physics geometry from the cells. A cell holds an index into the type list, a type holds three
 * palette indices for top, side and bottom, and cells lie in layers sorted by height. Tests write
 * through set() or type(), whose result tells whether anything changed, then inspect the lists and
 * lookups. Map tests supply areas by overriding get(), to check neighbours, placement and rays
 * that cross a border.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Blocks.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct BlocksCells : testing::Test {
  AnyMaterials any;
  MaterialPtr stone{u"stone"}, grass{u"grass"}, dirt{u"dirt"};

  // Layer heights in stored order, so comparing them checks the sorting as well as which layers
  // exist.
  static std::vector<Int> Keys(const Blocks &b) {
    std::vector<Int> keys;
    for (const BlocksLayer &l : b.layers()) keys.push_back(l.y);
    return keys;
  }
};

// Materials "m0", "m1", ... for palettes of many entries.
MaterialPtr Numbered(Int i) { return MaterialPtr(Str(std::to_string(i).c_str())); }
}  // namespace

TEST_F(BlocksCells, CreateClampsAndEmptyAreaRefusesWrites) {
  Blocks b;
  b.create(-5, 0);
  EXPECT_EQ(b.resolution(), 0);
  EXPECT_EQ(b.subDivision(), 1);
  // With resolution 0 no cell is in range, and the refused write must not leave a layer or a
  // palette entry behind.
  EXPECT_FALSE(b.set(0, 0, 0, stone));
  EXPECT_FALSE(b.type(0, 0, 0, 1));
  EXPECT_EQ(b.layers().elms(), 0);
  EXPECT_EQ(b.palette().elms(), 0);

  b.create(BlocksMaxResolution + 1, 3);
  EXPECT_EQ(b.resolution(), BlocksMaxResolution);
  EXPECT_EQ(b.subDivision(), 3);
  // The sub-division is held at 1 or more while the area exists; only del() brings it to 0.
  b.subDivision(-2);
  EXPECT_EQ(b.subDivision(), 1);
  b.del();
  EXPECT_EQ(b.resolution(), 0);
  EXPECT_EQ(b.subDivision(), 0);
}

TEST_F(BlocksCells, SetAndTypeRules) {
  Blocks b;
  b.create(4, 1);
  // Clearing a cell of a missing layer creates nothing; a mix of null and given is refused.
  EXPECT_FALSE(b.set(1, 2, 1, nullptr, nullptr, nullptr));
  EXPECT_FALSE(b.set(1, 2, 1, stone, nullptr, stone));
  EXPECT_FALSE(b.set(1, 2, 1, nullptr, stone, stone));
  EXPECT_EQ(b.layers().elms(), 0);
  EXPECT_EQ(b.palette().elms(), 0);
  // Outside the grid.
  EXPECT_FALSE(b.set(4, 0, 0, stone));
  EXPECT_FALSE(b.set(0, 0, -1, stone));

  EXPECT_TRUE(b.set(1, 2, 1, grass, dirt, stone));
  EXPECT_FALSE(b.set(1, 2, 1, grass, dirt, stone));  // already so
  ASSERT_EQ(b.palette().elms(), 4);                   // null, grass, dirt, stone
  ASSERT_EQ(b.types().elms(), 2);
  // Type 0 is the empty cell, made of three null palette entries, so a layer filled with zeros
  // holds no blocks.
  EXPECT_EQ(b.types()[0], (BlocksType{0, 0, 0}));
  EXPECT_EQ(b.types()[1], (BlocksType{1, 2, 3}));
  EXPECT_EQ(b.type(1, 2, 1), 1);
  EXPECT_TRUE(b.isBlock(VecI(1, 2, 1)));
  EXPECT_TRUE(b.isBlock(VecI(1, 2, 1), 0));
  EXPECT_FALSE(b.isBlock(VecI(1, 3, 1)));
  EXPECT_FALSE(b.isBlock(VecI(-1, 2, 1)));

  MaterialPtr top, side, bottom;
  b.materials(VecI(1, 2, 1), top, side, bottom);
  EXPECT_TRUE(top == grass && side == dirt && bottom == stone);
  EXPECT_TRUE(b.material(VecI(1, 2, 1)) == grass);
  b.materials(VecI(0, 2, 0), top, side, bottom);
  EXPECT_TRUE(!top && !side && !bottom);

  // The same triple reuses its type; type() writes indices directly.
  EXPECT_TRUE(b.set(2, 2, 1, grass, dirt, stone));
  EXPECT_EQ(b.types().elms(), 2);
  EXPECT_TRUE(b.type(3, 2, 3, 7));      // beyond the types: stored, reads as no material
  EXPECT_TRUE(!b.material(VecI(3, 2, 3)));
  EXPECT_FALSE(b.type(0, 9, 0, 0));     // 0 into a missing layer
  EXPECT_TRUE(b.set(1, 2, 1, nullptr, nullptr, nullptr));
  EXPECT_FALSE(b.set(1, 2, 1, nullptr, nullptr, nullptr));
  EXPECT_EQ(b.type(1, 2, 1), 0);
  EXPECT_EQ(b.layers().elms(), 1);  // layers stay
}

TEST_F(BlocksCells, TypeListHoldsAtMost256Triples) {
  Blocks b;
  b.create(32, 1);
  // Triples (a, b, b) of 17 materials: 255 distinct ones after type 0 fill the list.
  Int made = 0;
  // The last triple made is number 254, with i = 14 and j = 16. All 17 materials are therefore in
  // the palette by then, and the refusal below comes from the type list alone.
  for (Int i = 0; i < 17 && made < 255; i++)
    for (Int j = 0; j < 17 && made < 255; j++, made++) ASSERT_TRUE(b.set(made % 32, 0, made / 32, Numbered(i), Numbered(j), Numbered(j)));
  EXPECT_EQ(b.types().elms(), 256);  // the 256th triple stored
  EXPECT_FALSE(b.set(0, 1, 0, Numbered(16), Numbered(0), Numbered(0)));  // the 257th
  EXPECT_EQ(b.types().elms(), 256);
  EXPECT_TRUE(b.set(0, 1, 0, Numbered(0), Numbered(0), Numbered(0)));  // an existing one still goes
}

TEST_F(BlocksCells, FullPaletteRefusesNewMaterials) {
  Blocks b;
  b.create(16, 1);
  // Entry 0 is the null material, so one material fewer than the limit fills the palette. Each
  // gets its own cell of layer 0: number 17 goes to x 1, z 1.
  for (Int i = 0; i < PaletteMaxEntries - 1; i++) ASSERT_TRUE(b.set(i % 16, 0, i / 16, Numbered(i), Numbered(i), Numbered(i))) << i;
  EXPECT_EQ(b.palette().elms(), PaletteMaxEntries);
  EXPECT_FALSE(b.set(0, 1, 0, stone));
}

TEST_F(BlocksCells, LayersStaySortedAndLookUpsAgree) {
  Blocks b;
  b.create(2, 1);
  for (Int y : {5, -3, 0}) ASSERT_TRUE(b.set(0, y, 0, stone));
  EXPECT_EQ(Keys(b), (std::vector<Int>{-3, 0, 5}));
  // The result is the position of the first layer not below the asked height, which is also where
  // a new one would be inserted. With -3, 0 and 5 stored, height 1 gives 2, and 9 gives the layer
  // count, 3.
  EXPECT_EQ(b.layerIndex(-10), 0);
  EXPECT_EQ(b.layerIndex(0), 1);
  EXPECT_EQ(b.layerIndex(1), 2);
  EXPECT_EQ(b.layerIndex(9), 3);
  EXPECT_EQ(b.layer(0)->y, 0);
  EXPECT_EQ(b.layer(1), nullptr);
  const Blocks &c = b;
  EXPECT_EQ(c.layer(5, 0)->y, 5);
  EXPECT_EQ(c.layer(1, 0), nullptr);  // the scan passes 1
  EXPECT_EQ(c.layer(-3, 1), nullptr);  // a start beyond the layer
  struct Case {
    Int y, hint, found, hint_after;
  };
  // The hint may start anywhere, even out of range, and is left on the layer found. On a miss it
  // rests on the nearest layer below: height 1 leaves it at index 1 (layer 0), and height 9 at
  // index 2 (layer 5).
  for (Case k : {Case{5, 0, 5, 2}, Case{-3, 9, -3, 0}, Case{1, 0, -1, 1}, Case{0, -4, 0, 1}, Case{9, 1, -1, 2}}) {
    Int hint = k.hint;
    const BlocksLayer *l = c.layerNear(k.y, hint);
    // No layer lies at height -1, so that value can stand for a null result.
    EXPECT_EQ(l ? l->y : -1, k.found) << k.y;
    EXPECT_EQ(hint, k.hint_after) << k.y;
  }
  // A missing layer is created in sorted position with 2 x 2 zeroed cells. It stays until
  // removeEmptyLayers(), which drops it because it has no block.
  BlocksLayer &made = b.getLayer(2);
  EXPECT_EQ(made.cells.elms(), 4);
  EXPECT_EQ(made.cells[0] + made.cells[1] + made.cells[2] + made.cells[3], 0);
  EXPECT_EQ(Keys(b), (std::vector<Int>{-3, 0, 2, 5}));
  b.removeEmptyLayers();
  EXPECT_EQ(Keys(b), (std::vector<Int>{-3, 0, 5}));
}

TEST_F(BlocksCells, CleanDropsUnusedTypesAndMaterials) {
  Blocks b;
  b.create(2, 1);
  ASSERT_TRUE(b.set(0, 0, 0, stone));
  ASSERT_TRUE(b.set(1, 0, 0, grass, dirt, dirt));
  ASSERT_TRUE(b.set(0, 1, 1, dirt));
  ASSERT_TRUE(b.set(1, 0, 0, nullptr, nullptr, nullptr));  // (grass, dirt, dirt) unused now
  b.mesh.create(3);                                          // parts of stone, grass, dirt
  // Clearing a cell leaves its type and materials listed, so clean() has to renumber. Grass was
  // entry 2 and goes away, dirt moves from 3 to 2, and its type (3, 3, 3) becomes (2, 2, 2). The
  // cell at (0, 1, 1) must follow from type 3 to 2, and the mesh part of grass is dropped too.
  b.clean();
  ASSERT_EQ(b.palette().elms(), 3);
  EXPECT_TRUE(b.palette()[1] == stone && b.palette()[2] == dirt);
  ASSERT_EQ(b.types().elms(), 3);
  EXPECT_EQ(b.types()[1], (BlocksType{1, 1, 1}));
  EXPECT_EQ(b.types()[2], (BlocksType{2, 2, 2}));
  EXPECT_EQ(b.type(0, 0, 0), 1);
  EXPECT_EQ(b.type(0, 1, 1), 2);
  EXPECT_EQ(b.mesh.partCount(), 2);
  EXPECT_TRUE(b.material(VecI(0, 1, 1)) == dirt);
}

TEST_F(BlocksCells, MapPlacesAreasAndFindsNeighboursInOrder) {
  struct Grid : BlocksMap {
    Blocks cells[3][3];
    std::vector<std::pair<Int, Int>> asked;
    Blocks *get(Int x, Int z) const override {
      // get() is const in the base, so recording the calls needs the cast.
      const_cast<Grid *>(this)->asked.push_back({x, z});
      // The unsigned comparison also rejects negative positions, since they turn into large
      // numbers.
      return UInt(x) < 3 && UInt(z) < 3 ? const_cast<Blocks *>(&cells[z][x]) : nullptr;
    }
  } map;
  for (auto &row : map.cells)
    for (Blocks &b : row) b.create(4, 1);
  map.cells[2][1].create(8, 1);  // f of the middle: another resolution
  const BlocksNeighbours n = map.neighbours(1, 1, &map.cells[1][1]);
  // The diagonals are asked for first, then front, back, right and left.
  EXPECT_EQ(map.asked, (std::vector<std::pair<Int, Int>>{{2, 2}, {2, 0}, {0, 2}, {0, 0}, {1, 2}, {1, 0}, {2, 1}, {0, 1}}));
  EXPECT_EQ(n.l, &map.cells[1][0]);
  EXPECT_EQ(n.r, &map.cells[1][2]);
  EXPECT_EQ(n.b, &map.cells[0][1]);
  // The area in front has resolution 8 against 4, so it does not count as a neighbour.
  EXPECT_EQ(n.f, nullptr);
  EXPECT_EQ(n.lb, &map.cells[0][0]);
  EXPECT_EQ(n.rf, &map.cells[2][2]);
  // Without an area to compare with, the resolution is not checked and the same neighbour is
  // returned.
  EXPECT_EQ(map.neighbours(1, 1, nullptr).f, &map.cells[2][1]);

  map.set(4, Matrix(Vec(2, 0, 0), Vec(0, 1, 0), Vec(0, 0, 2), Vec(10, 0, 0)));
  // An area is 4 cells wide and the axes are scaled by 2, so one step is 8 units: x is 10 + 8 = 18
  // and z is -8.
  const Matrix m = map.areaMatrix(1, -1);
  EXPECT_EQ(m.pos.x, 18);
  EXPECT_EQ(m.pos.z, -8);
  EXPECT_EQ(m.x.x, 2);
}

namespace {
// Two blocks share one column with a gap between them, so rays can start in the gap or reach
// either block from outside.
struct BlocksRay : BlocksCells {
  Blocks b;
  void SetUp() override {
    b.create(4, 1);
    ASSERT_TRUE(b.set(1, 0, 2, stone));
    ASSERT_TRUE(b.set(1, 3, 2, stone));  // layers 0 and 3, empty ones between
  }
};
}  // namespace

TEST_F(BlocksRay, StraightDownHitsTheTopFace) {
  Vec pos, normal;
  ASSERT_TRUE(b.raycast(Vec(1.5f, 2.5f, 2.25f), Vec(0, -10, 0), &pos, &normal));
  EXPECT_EQ(Of(normal), Of(Vec(0, 1, 0)));
  EXPECT_FLOAT_EQ(pos.y, 1);
  EXPECT_FLOAT_EQ(pos.x, 1.5f);
  EXPECT_FLOAT_EQ(pos.z, 2.25f);
  // From the side onto the upper block; in the area's own frame moved and scaled.
  ASSERT_TRUE(b.raycast(Vec(-3, 3.5f, 2.5f), Vec(10, 0, 0), &pos, &normal));
  EXPECT_EQ(Of(normal), Of(Vec(-1, 0, 0)));
  EXPECT_FLOAT_EQ(pos.x, 1);
  const Matrix m(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(100, 0, 0));
  // In the area's frame this ray starts at (1.5, 10, 2.5). It meets the upper block's top at 4,
  // which is 8 in world space, and the normal comes back at unit length despite the scale.
  ASSERT_TRUE(b.raycast(Vec(103, 20, 5), Vec(0, -40, 0), &pos, &normal, &m));
  EXPECT_FLOAT_EQ(pos.y, 8);
  EXPECT_FLOAT_EQ(normal.y, 1);
}

TEST_F(BlocksRay, MissesStartsInsideAndEmptyAreas) {
  Vec pos(9, 9, 9), normal(9, 9, 9);
  EXPECT_FALSE(b.raycast(Vec(0.5f, 5, 0.5f), Vec(0, -10, 0), &pos, &normal));  // no block under
  EXPECT_FALSE(b.raycast(Vec(1.5f, 10, 2.5f), Vec(0, 1, 0), &pos, &normal));   // away from the box
  // The vector's length limits the ray: from 2.5 it reaches down to 1.5, while the lower block's
  // top is at 1.
  EXPECT_FALSE(b.raycast(Vec(1.5f, 2.5f, 2.5f), Vec(0, -1, 0), &pos, &normal)); // stops short
  // Starting inside a block: its entry point and no normal.
  ASSERT_TRUE(b.raycast(Vec(1.5f, 0.5f, 2.5f), Vec(0, -1, 0), &pos, &normal));
  EXPECT_EQ(Of(normal), Of(Vec(0, 0, 0)));
  EXPECT_FLOAT_EQ(pos.y, 0.5f);
  Blocks empty;
  empty.create(4, 1);
  EXPECT_FALSE(empty.raycast(Vec(0, 5, 0), Vec(0, -10, 0)));
}

TEST_F(BlocksRay, MapRayCrossesIntoTheNextArea) {
  struct Two : BlocksMap {
    Blocks *areas[2] = {};
    Blocks *get(Int x, Int z) const override { return z == 0 && UInt(x) < 2 ? areas[x] : nullptr; }
  } map;
  Blocks second;
  second.create(4, 1);
  ASSERT_TRUE(second.set(2, 0, 1, stone));
  map.areas[0] = &b;
  map.areas[1] = &second;
  map.set(4, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  Vec pos, normal;
  // Along x at the height of layer 0, row 1: nothing in the first area's row 1, the second's
  // block at x 2 (world 6).
  ASSERT_TRUE(map.raycast(Vec(0.5f, 0.5f, 1.5f), Vec(10, 0, 0), &pos, &normal));
  EXPECT_FLOAT_EQ(pos.x, 6);
  EXPECT_EQ(Of(normal), Of(Vec(-1, 0, 0)));
  // Row 3 is empty in both areas, so the ray crosses the border and leaves the second one without
  // a hit.
  EXPECT_FALSE(map.raycast(Vec(0.5f, 0.5f, 3.5f), Vec(10, 0, 0)));
  BlocksMap none;
  EXPECT_FALSE(none.raycast(Vec(0, 0, 0), Vec(1, 0, 0)));
}
