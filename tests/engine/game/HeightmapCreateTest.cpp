/*
 * Tests building a heightmap from a requested resolution, a base height, an optional material and
 * up to eight neighbours. With smoothing on, neighbours fix the shared border vertices, the rest
 * of the border is interpolated between its corners, and the inside is blended from the border.
 * Materials come over from the neighbours with smoothing on or off. The cases prepare neighbours,
 * call create, then read back heights, palette entries and the indices and weights of single
 * vertices.
 */
#include <gtest/gtest.h>

#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapCreateVariants : testing::Test {
  AnyMaterials materials;
};
}  // namespace

TEST_F(HeightmapCreateVariants, ResolutionRuleAndEmpty) {
  Heightmap h;
  // The result is a power of two plus one, kept within 3 to 129, and a request halfway between two
  // sizes goes up: 7 lies halfway between 5 and 9 and gives 9, while 6 gives 5.
  const Int cases[][2] = {{1, 3}, {2, 3}, {6, 5}, {7, 9}, {12, 9}, {13, 17}, {96, 65}, {97, 129}, {1000, 129}};
  for (const auto &c : cases) EXPECT_EQ(Flat(h, c[0], 0).resolution(), c[1]) << c[0];
  EXPECT_TRUE(h.is());
  Flat(h, 0, 0);
  EXPECT_FALSE(h.is());
  EXPECT_EQ(h.resolution(), 0);
  EXPECT_EQ(h.materials(), 0);
  EXPECT_EQ(h.height(0, 0), 0);
}

TEST_F(HeightmapCreateVariants, NullAndOneMaterial) {
  Heightmap h;
  Flat(h, 5, 2.5f);
  EXPECT_EQ(h.materials(), 1);
  EXPECT_EQ(h.material(0).get(), nullptr);
  for (Int y = 0; y < 5; y++)
    for (Int x = 0; x < 5; x++) {
      ExpectIndex(h, x, y, VecB(0, 0, 0), VecB(0, 0, 0));
      EXPECT_EQ(h.height(x, y), 2.5f);
    }
  MaterialPtr grass(u"grass");
  Flat(h, 5, 0, grass);
  EXPECT_EQ(h.materials(), 2);
  EXPECT_EQ(h.material(1).get(), grass.get());
  ExpectIndex(h, 4, 4, VecB(1, 0, 0), VecB(255, 0, 0));
  VecB i, w;
  // Column 5 is one past the last vertex; a refused lookup must still leave zeros in i.
  EXPECT_FALSE(h.getMaterialIndex(5, 0, i, w));
  EXPECT_FALSE(h.getMaterialIndex(-1, 0, i, w));
  EXPECT_EQ(Of(i), Of(VecB(0, 0, 0)));
  EXPECT_EQ(h.height(-1, 0), 0);
}

TEST_F(HeightmapCreateVariants, SmoothWithOnlyTheLeftNeighbour) {
  Heightmap l, h;
  Flat(l, 9, 0);
  for (Int y = 0; y < 9; y++) l.height(8, y, Flt(y * y));
  // Only column 0 has a neighbour, so column 8 keeps the base height 4. The first and last rows
  // run straight between their corners: (2, 0) is 0 + 2 * 4 / 8 = 1 and (2, 8) is 64 - 2 * 60 / 8
  // = 49.
  h.create(9, 4, nullptr, true, &l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (Int i = 0; i <= 8; i++) {
    EXPECT_EQ(h.height(0, i), Flt(i * i)) << i;
    EXPECT_EQ(h.height(8, i), 4) << i;
    EXPECT_FLOAT_EQ(h.height(i, 0), 0 + i * (4 - 0) / 8.0f) << i;
    EXPECT_FLOAT_EQ(h.height(i, 8), 64 + i * (4 - 64) / 8.0f) << i;
  }
  // An interior vertex: the inverse-square blend of its row's and column's border vertices.
  const Flt wl = 1 / 4.f, wr = 1 / 36.f, wb = 1 / 9.f, wf = 1 / 25.f;
  // Vertex (2, 3) is 2, 6, 3 and 5 steps from the borders, whose heights there are 9, 4, 1 and 49;
  // the squared distances give the weights above.
  EXPECT_FLOAT_EQ(h.height(2, 3), (h.height(0, 3) * wl + h.height(8, 3) * wr + h.height(2, 0) * wb + h.height(2, 8) * wf) / (wl + wr + wb + wf));

  Heightmap small_l, small;
  Flat(small_l, 3, 0);
  small_l.height(2, 0, 1);
  small_l.height(2, 1, 2);
  small_l.height(2, 2, 9);
  small.create(3, 3, nullptr, true, &small_l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The middle of a 3 x 3 map is one step from all four borders, so the weights are equal and the
  // blend is a plain mean, 13 / 4 = 3.25.
  const Flt mean = (small.height(0, 1) + small.height(2, 1) + small.height(1, 0) + small.height(1, 2)) / 4;
  EXPECT_FLOAT_EQ(small.height(1, 1), mean);
  EXPECT_FLOAT_EQ(mean, (2 + 3 + 2 + 6) / 4.0f);
}

// Each neighbour alone, its heights rising across it: the shared vertices take the neighbour's
// line on the far side (its own border next to this map), not the one at its 0.
TEST_F(HeightmapCreateVariants, EachNeighbourGivesItsFarLine) {
  struct Case {
    const char *what;
    Int slot;              // l, r, b, f, lb, lf, rb, rf
    Int x, y, nx, ny;      // the first shared vertex here and in the neighbour
    Int dx, dy, count;     // the line's step and length
  };
  const Int C = 4;
  const Case cases[] = {
      {"l", 0, 0, 0, C, 0, 0, 1, C + 1}, {"r", 1, C, 0, 0, 0, 0, 1, C + 1}, {"b", 2, 0, 0, 0, C, 1, 0, C + 1},
      {"f", 3, 0, C, 0, 0, 1, 0, C + 1}, {"lb", 4, 0, 0, C, C, 0, 0, 1},    {"lf", 5, 0, C, C, 0, 0, 0, 1},
      {"rb", 6, C, 0, 0, C, 0, 0, 1},    {"rf", 7, C, C, 0, 0, 0, 0, 1},
  };
  Heightmap n;
  Flat(n, C + 1, 0);
  // Each vertex gets its own non-zero height, so a wrong line or an untouched vertex shows. For l,
  // h's (0, 2) must take n's (4, 2) = 25; column 0 would give 21.
  for (Int y = 0; y <= C; y++)
    for (Int x = 0; x <= C; x++) n.height(x, y, Flt(1 + x + 10 * y));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The slots follow the order of create's neighbour arguments; all but the tested one stay
    // null.
    const Heightmap *side[8] = {};
    side[c.slot] = &n;
    Heightmap h;
    h.create(C + 1, 0, nullptr, true, side[0], side[1], side[2], side[3], side[4], side[5], side[6], side[7]);
    for (Int i = 0; i < c.count; i++)
      EXPECT_EQ(h.height(c.x + i * c.dx, c.y + i * c.dy), n.height(c.nx + i * c.dx, c.ny + i * c.dy)) << i;
  }
}

TEST_F(HeightmapCreateVariants, CornerNeighboursOverrideEdges) {
  Heightmap l, lb, rf, h;
  Flat(l, 5, 1);
  Flat(lb, 5, 7);
  Flat(rf, 5, 9);
  h.create(5, 0, nullptr, true, &l, nullptr, nullptr, nullptr, &lb, nullptr, nullptr, &rf);
  EXPECT_EQ(h.height(0, 0), 7);
  EXPECT_EQ(h.height(0, 2), 1);
  EXPECT_EQ(h.height(4, 4), 9);
  EXPECT_FLOAT_EQ(h.height(4, 2), 4.5f);  // the r line runs from (4, 0) = 0 to (4, 4) = 9
}

TEST_F(HeightmapCreateVariants, NeighboursShareMaterialsWithoutSmoothing) {
  MaterialPtr rock(u"rock"), sand(u"sand"), grass(u"grass");
  Heightmap l, f, h;
  Flat(l, 5, 3, rock);
  Flat(f, 5, 6, sand);
  // This peak sits on the line f shares with h, so the check that all heights are 1 would catch it
  // being copied.
  f.height(0, 0, 100);
  h.create(5, 1, grass, false, &l, nullptr, nullptr, &f, nullptr, nullptr, nullptr, nullptr);
  for (Int y = 0; y < 5; y++)
    for (Int x = 0; x < 5; x++) EXPECT_EQ(h.height(x, y), 1);
  // The palette holds the null material, the map's own, then the neighbours' in the order l, f.
  ASSERT_EQ(h.materials(), 4);
  EXPECT_EQ(h.material(1).get(), grass.get());
  EXPECT_EQ(h.material(2).get(), rock.get());
  EXPECT_EQ(h.material(3).get(), sand.get());
  ExpectIndex(h, 0, 2, VecB(2, 0, 0), VecB(255, 0, 0));
  ExpectIndex(h, 0, 4, VecB(3, 0, 0), VecB(255, 0, 0));  // f comes after l
  ExpectIndex(h, 2, 4, VecB(3, 0, 0), VecB(255, 0, 0));
  ExpectIndex(h, 4, 2, VecB(1, 0, 0), VecB(255, 0, 0));
  ExpectIndex(h, 2, 2, VecB(1, 0, 0), VecB(255, 0, 0));
}

TEST_F(HeightmapCreateVariants, NeighbourOfAnotherResolutionIsReadOnlyWhereItHasVertices) {
  MaterialPtr rock(u"rock");
  Heightmap l, h;
  Flat(l, 3, 5, rock);
  // The left neighbour is read at column 8, the last index of h itself, but a map of resolution 3
  // ends at column 2, so neither height nor material comes over.
  h.create(9, 0, nullptr, true, &l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(h.height(0, 0), 0);  // l has no (8, y)
  EXPECT_EQ(h.height(0, 8), 0);
  ExpectIndex(h, 0, 1, VecB(0, 0, 0), VecB(0, 0, 0));
  l.create(17, 5, rock, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  h.create(9, 0, nullptr, true, &l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(h.height(0, 3), 5);  // l's column 8 lies inside it
  ExpectIndex(h, 0, 3, VecB(1, 0, 0), VecB(255, 0, 0));
}

TEST_F(HeightmapCreateVariants, ColourAppearsOnlyForNonWhite) {
  Heightmap h;
  Flat(h, 3, 0);
  // Alpha is not counted: white with alpha 0 creates no colours, and neither does a write outside
  // the map.
  h.color(1, 1, Color(255, 255, 255, 0));
  EXPECT_FALSE(h.hasColor());
  h.color(3, 0, Color(1, 2, 3, 255));
  EXPECT_FALSE(h.hasColor());
  h.color(1, 1, Color(10, 20, 30, 255));
  ASSERT_TRUE(h.hasColor());
  EXPECT_EQ(Of(h.color(1, 1)), Of(Color(10, 20, 30, 255)));
  EXPECT_EQ(Of(h.color(0, 0)), Of(Color(255, 255, 255, 255)));
  EXPECT_EQ(Of(h.color(-1, 0)), Of(Color(255, 255, 255, 255)));
}

TEST_F(HeightmapCreateVariants, OnlyACornerNeighbourAtResolutionThree) {
  Heightmap rf, h;
  Flat(rf, 3, 9);
  // The corner 9 lifts only the two borders that meet there, whose midpoints become (0 + 9) / 2 =
  // 4.5.
  h.create(3, 0, nullptr, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &rf);
  EXPECT_EQ(h.height(2, 2), 9);
  EXPECT_EQ(h.height(2, 1), 4.5f);
  EXPECT_EQ(h.height(1, 2), 4.5f);
  EXPECT_EQ(h.height(0, 1), 0);
  EXPECT_EQ(h.height(1, 0), 0);
  EXPECT_EQ(h.height(1, 1), (0 + 4.5f + 0 + 4.5f) / 4);  // all four weights are 1
}

TEST_F(HeightmapCreateVariants, FloatWeightsOfANeighbourArriveAsBytes) {
  MaterialPtr rock(u"rock");
  Heightmap l, h;
  Flat(l, 3, 0, rock);
  l.setMaterialIndex(2, 1, VecB(1, 0, 1), Vec(1, 1, 2));  // stored as (0.25, 0.25, 0.5)
  h.create(3, 0, nullptr, false, &l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // As bytes, 0.25 * 255 = 63.75 rounds to 64 and 0.5 * 255 = 127.5 to 128. Material 1 stands in
  // two slots and is not merged.
  ExpectIndex(h, 0, 1, VecB(1, 0, 1), VecB(64, 64, 128));
  ExpectIndex(h, 0, 0, VecB(1, 0, 0), VecB(255, 0, 0));
}
