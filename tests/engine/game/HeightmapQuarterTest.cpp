/*
 * Exercises Heightmap resizing, copying, memory count, and the merging and cutting of quarters.
 * The fixture supplies four materials and a WorldSettings with a chosen resolution; each test
 * fills its fields with Flat, changes a few vertices and looks them up again by coordinate.
 * Palettes matter throughout: entry 0 stands for no material, so the first material used gets
 * index 1. Merging halves heights and cutting doubles them, so the expected values of those two
 * tests mirror each other.
 */
#include <gtest/gtest.h>

#include "game/WorldSettings.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapQuarter : testing::Test {
  // Declared before the pointers, so it is built first and destroyed after them.
  AnyMaterials materials;
  MaterialPtr grass{u"grass"}, rock{u"rock"}, sand{u"sand"}, mud{u"mud"};

  static WorldSettings Res(Int hm_res) { return WorldSettings().hmRes(hm_res); }
};
}  // namespace

TEST_F(HeightmapQuarter, ResizeBlendsHeightsButNeverIndices) {
  Heightmap h;
  Flat(h, 5, 3, grass);
  h.setMaterial(4, 4, rock, nullptr, nullptr, VecB(255, 0, 0));
  // Grass already has entry 1 and rock entry 2, so this vertex stores indices (2, 1, 0) with
  // weights (100, 155, 0).
  h.setMaterial(4, 0, rock, grass, nullptr, VecB(100, 155, 0));
  h.color(0, 0, Color(0, 0, 0, 255));
  h.resize(9);
  ASSERT_EQ(h.resolution(), 9);
  EXPECT_TRUE(h.hasColor());
  EXPECT_EQ(Of(h.color(0, 0)), Of(Color(0, 0, 0, 255)));
  for (Int y = 0; y < 9; y++)
    for (Int x = 0; x < 9; x++) {
      // Blending equal heights must give the same height back, so all 81 vertices stay near 3.
      EXPECT_NEAR(h.height(x, y), 3, 1e-4) << x << "," << y;
      VecB index, w;
      h.getMaterialIndex(x, y, index, w);
      const Bool grass_only = index.x == 1 && index.y == 0 && w.x == 255 && w.y == 0;
      const Bool rock_only = index.x == 2 && index.y == 0 && w.x == 255 && w.y == 0;
      const Bool both = index.x == 2 && index.y == 1 && w.x == 100 && w.y == 155;
      EXPECT_TRUE(grass_only || rock_only || both) << x << "," << y;  // copied whole, never blended
    }
  // Going from 5 to 9 vertices doubles the coordinates of the corners: (4, 4) ends at (8, 8) and
  // (4, 0) at (8, 0).
  ExpectIndex(h, 8, 8, VecB(2, 0, 0), VecB(255, 0, 0));  // edges kept
  ExpectIndex(h, 8, 0, VecB(2, 1, 0), VecB(100, 155, 0));
  ExpectIndex(h, 0, 8, VecB(1, 0, 0), VecB(255, 0, 0));

  // A height unlike its neighbours would show if the next call resampled the field.
  h.height(1, 1, 7);
  h.resize(8);  // the rule gives 9: nothing changes
  EXPECT_EQ(h.height(1, 1), 7);
  h.resize(1);
  EXPECT_EQ(h.resolution(), 3);
  Heightmap empty;
  // A field without vertices has nothing to stretch and stays empty.
  EXPECT_FALSE(empty.resize(9).is());
}

TEST_F(HeightmapQuarter, CopyTakesColoursAndWeightsAsBytes) {
  Heightmap src;
  Flat(src, 3, 1.5f, grass);
  src.colorF(1, 1, Vec(0.5f, 0, 1));
  // Float weights are normalised by their sum: 1 and 3 become 0.25 and 0.75, which as bytes are 64
  // and 191, together 255.
  src.setMaterial(2, 2, rock, grass, nullptr, Vec(1, 3, 0));
  Heightmap copy;
  // The target starts larger and without the source's material, so the assignment has to replace
  // both its size and its palette.
  Flat(copy, 9, 0);
  copy = src;
  ASSERT_EQ(copy.resolution(), 3);
  EXPECT_EQ(copy.height(1, 1), 1.5f);
  // 0.5 * 255 is 127.5 and is stored as 128, so the copy reads back 128 steps of a byte and not
  // exactly 0.5.
  EXPECT_EQ(Of(copy.colorF(1, 1)), Of(Vec(128 * Color::byteToUnit, 0, 1)));
  ExpectIndex(copy, 2, 2, VecB(2, 1, 0), VecB(64, 191, 0));
  EXPECT_EQ(Of(WeightsF(copy, 2, 2)), Of(Vec(64 * Color::byteToUnit, 191 * Color::byteToUnit, 0)));
  ASSERT_EQ(copy.materials(), src.materials());
  for (Int i = 0; i < src.materials(); i++) EXPECT_EQ(copy.material(i).get(), src.material(i).get());

  copy.setMaterial(0, 0, sand, nullptr, nullptr, VecB(255, 0, 0));
  EXPECT_EQ(src.materials(), 3);  // the palettes are apart
  const Heightmap &same = copy;
  // Assigning a field to itself must not clear it first: all four palette entries have to survive.
  copy = same;
  EXPECT_EQ(copy.materials(), 4);
  Heightmap constructed(src);
  ExpectIndex(constructed, 2, 2, VecB(2, 1, 0), VecB(64, 191, 0));
  EXPECT_FALSE(Heightmap(Heightmap()).is());
}

TEST_F(HeightmapQuarter, MemoryOfImagesAndPalette) {
  Heightmap h;
  EXPECT_EQ(h.memUsage(), 0);
  Flat(h, 9, 0, grass);
  const Int base = h.memUsage();
  // Each of the 81 vertices takes 4 bytes of height and 3 each of indices and weights; the palette
  // holds the empty entry and grass. It is a lower bound, the later checks being exact differences
  // from it.
  EXPECT_GE(base, 81 * (4 + 3 + 3) + 2 * Int(sizeof(MaterialPtr)));
  h.color(0, 0, Color(1, 2, 3, 255));
  EXPECT_EQ(h.memUsage(), base + 81 * 3);
  // Float access widens the colours from 3 to 12 bytes a vertex, and addMaterial widens the
  // weights likewise, a gain of 9. The total is therefore base + 972 + 729.
  h.colorF(0, 0, Vec(0, 0, 0));
  h.addMaterial(0, 0, grass, 1);
  EXPECT_EQ(h.memUsage(), base + 81 * 12 + 81 * 9);  // F32_3 colours and weights
}

TEST_F(HeightmapQuarter, FourQuartersMergeIntoOne) {
  Heightmap lb, rb, lf, rf, h;
  Flat(lb, 33, 2, grass);
  Flat(rb, 33, 4, rock);
  Flat(lf, 9, 6, sand);  // resized to 33 first
  Flat(rf, 33, 8, mud);
  // With 65 vertices the quarters meet at 32: lb covers 0..32 on both axes, while rb starts at x =
  // 32 and lf at y = 32.
  h.createFromQuarters(&lb, &rb, &lf, &rf, Res(65));
  ASSERT_EQ(h.resolution(), 65);
  EXPECT_FALSE(h.hasColor());
  // Each quarter halved; on shared lines the later of rf, lf, rb, lb wins.
  const struct {
    Int x, y;
    Flt height;
  } heights[] = {{10, 10, 1}, {50, 10, 2}, {10, 50, 3}, {50, 50, 4}, {32, 10, 1}, {32, 50, 3}, {50, 32, 2}, {32, 32, 1}, {64, 64, 4}};
  for (const auto &c : heights) EXPECT_NEAR(h.height(c.x, c.y), c.height, 1e-4) << c.x << "," << c.y;
  // Palette entries in the quarters' order.
  ASSERT_EQ(h.materials(), 5);
  EXPECT_EQ(h.material(1).get(), mud.get());
  EXPECT_EQ(h.material(2).get(), sand.get());
  EXPECT_EQ(h.material(3).get(), rock.get());
  EXPECT_EQ(h.material(4).get(), grass.get());
  ExpectIndex(h, 50, 50, VecB(1, 0, 0), VecB(255, 0, 0));
  ExpectIndex(h, 10, 50, VecB(2, 0, 0), VecB(255, 0, 0));
  ExpectIndex(h, 32, 32, VecB(4, 0, 0), VecB(255, 0, 0));

  // A source with colours gives the whole field colours, white elsewhere; a null source leaves
  // its quarter at zero.
  rb.color(1, 1, Color(9, 8, 7, 255));
  h.createFromQuarters(&lb, &rb, nullptr, &rf, Res(65));
  ASSERT_TRUE(h.hasColor());
  // Vertex (1, 1) of rb lands at (32 + 1, 1).
  EXPECT_EQ(Of(h.color(33, 1)), Of(Color(9, 8, 7, 255)));
  EXPECT_EQ(Of(h.color(50, 50)), Of(Color(255, 255, 255, 255)));
  EXPECT_EQ(h.height(10, 50), 0);
  ExpectIndex(h, 10, 50, VecB(0, 0, 0), VecB(0, 0, 0));
  // The empty entry plus mud, rock and grass; sand went with the null source, so the palette is
  // rebuilt on each call.
  EXPECT_EQ(h.materials(), 4);

  // A resolution of 2 has quarters of one vertex; larger copies are cut at the grid's edge.
  h.createFromQuarters(&lb, nullptr, nullptr, nullptr, Res(1));
  ASSERT_EQ(h.resolution(), 2);
  // This is lb's 2 halved. It lies outside lb's own single vertex, which shows that the copy runs
  // on to the edge of the grid.
  EXPECT_NEAR(h.height(1, 1), 1, 1e-4);
}

TEST_F(HeightmapQuarter, QuartersOfOneFieldShareTheirBorderLines) {
  Heightmap src;
  Flat(src, 65, 0, grass);
  for (Int y = 0; y < 65; y++)
    for (Int x = 0; x < 65; x++) src.height(x, y, Flt(x * 7 + y * y));
  src.setMaterial(40, 10, rock, nullptr, nullptr, VecB(255, 0, 0));
  src.color(32, 5, Color(1, 2, 3, 255));

  Heightmap left, right, forward;
  left.createFromQuarter(src, false, false, Res(33));
  right.createFromQuarter(src, true, false, Res(33));
  forward.createFromQuarter(src, false, true, Res(33));
  ASSERT_EQ(left.resolution(), 33);
  for (Int i = 0; i < 33; i++) {
    EXPECT_EQ(left.height(32, i), right.height(0, i)) << i;
    EXPECT_EQ(left.height(i, 32), forward.height(i, 0)) << i;
    EXPECT_EQ(Of(left.color(32, i)), Of(right.color(0, i))) << i;
  }
  EXPECT_EQ(left.height(3, 4), 2 * src.height(3, 4));
  EXPECT_EQ(right.height(3, 4), 2 * src.height(35, 4));
  EXPECT_EQ(forward.height(3, 4), 2 * src.height(3, 36));
  EXPECT_EQ(Of(right.color(0, 5)), Of(Color(1, 2, 3, 255)));
  EXPECT_EQ(right.materials(), 3);
  // Source column 40 is column 40 - 32 = 8 of the right quarter.
  ExpectIndex(right, 8, 10, VecB(2, 0, 0), VecB(255, 0, 0));
  EXPECT_TRUE(forward.hasColor());  // cut as it is, white

  // Onto itself, and resized to the settings' resolution.
  Heightmap self(src);
  // Source and target are one object, so the cut must not read vertices it has already
  // overwritten.
  self.createFromQuarter(self, true, false, Res(33));
  for (Int i = 0; i < 33; i++) EXPECT_EQ(self.height(i, i), right.height(i, i)) << i;
  // The quarter itself has 33 vertices a side and is enlarged to the 65 asked for.
  self.createFromQuarter(src, true, true, Res(65));
  EXPECT_EQ(self.resolution(), 65);
  Heightmap none;
  EXPECT_FALSE(none.createFromQuarter(Heightmap(), false, false, Res(33)).is());
}
