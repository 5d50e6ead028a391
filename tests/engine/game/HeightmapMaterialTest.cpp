#include <gtest/gtest.h>

#include "string/Concat.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapMaterial : testing::Test {
  AnyMaterials materials;
  MaterialPtr grass{u"grass"}, rock{u"rock"}, sand{u"sand"};
};
}  // namespace

TEST_F(HeightmapMaterial, FloatColoursAndLinearHeights) {
  Heightmap h;
  Flat(h, 3, 0);
  h.colorF(1, 1, Vec(1, 1, 1));
  EXPECT_FALSE(h.hasColor());
  h.colorF(3, 0, Vec(0, 0, 0));
  EXPECT_FALSE(h.hasColor());
  h.colorF(1, 1, Vec(0.5f, 0.25f, 2));
  ASSERT_TRUE(h.hasColor());
  EXPECT_EQ(Of(h.colorF(1, 1)), Of(Vec(0.5f, 0.25f, 2)));  // floats kept as they are
  EXPECT_EQ(Of(h.colorF(0, 0)), Of(Vec(1, 1, 1)));
  EXPECT_EQ(Of(h.colorF(-1, 0)), Of(Vec(1, 1, 1)));
  EXPECT_EQ(Of(h.color(1, 1)), Of(Color(128, 64, 255, 255)));

  // An 8-bit colour image becomes F32_3 at the first float write, keeping its colours.
  Flat(h, 3, 0);
  h.color(0, 0, Color(10, 20, 30, 255));
  h.colorF(2, 2, Vec(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(Of(h.colorF(0, 0)), Of(Vec(10 * Color::byteToUnit, 20 * Color::byteToUnit, 30 * Color::byteToUnit)));
  EXPECT_EQ(Of(h.colorF(2, 2)), Of(Vec(0.1f, 0.2f, 0.3f)));

  for (Int i = 0; i < 3; i++) h.height(i, 0, Flt(i * 2));
  EXPECT_FLOAT_EQ(h.heightLinear(0.5f, 0), 1);
  EXPECT_FLOAT_EQ(h.heightLinear(1.25f, 0), 2.5f);
  EXPECT_FLOAT_EQ(h.heightLinear(1, 0.5f), 1);
  EXPECT_FLOAT_EQ(h.heightLinear(-3, 0), 0);  // clamped at the edges
  EXPECT_FLOAT_EQ(h.heightLinear(7, -1), 4);
  EXPECT_EQ(Heightmap().heightLinear(0, 0), 0);
}

TEST_F(HeightmapMaterial, SetMaterialFormsAndPromotion) {
  Heightmap h;
  Flat(h, 3, 0, grass);
  // The byte form keeps an R8G8B8 weight image and its bytes; palette entries in the order m2, m1, m0.
  h.setMaterial(0, 0, rock, nullptr, sand, VecB(100, 0, 50));
  ASSERT_EQ(h.materials(), 4);
  EXPECT_EQ(h.material(2).get(), sand.get());
  EXPECT_EQ(h.material(3).get(), rock.get());
  ExpectIndex(h, 0, 0, VecB(3, 0, 2), VecB(100, 0, 50));
  EXPECT_EQ(Of(WeightsF(h, 0, 0)), Of(Vec(100 * Color::byteToUnit, 0, 50 * Color::byteToUnit)));

  // The float form promotes every byte to byte / 255 and stores its weights over their sum.
  h.setMaterial(1, 1, grass, rock, nullptr, Vec(1, 3, 0));
  ExpectIndex(h, 1, 1, VecB(1, 3, 0), VecB(64, 191, 0));
  EXPECT_EQ(Of(WeightsF(h, 1, 1)), Of(Vec(0.25f, 0.75f, 0)));
  EXPECT_EQ(Of(WeightsF(h, 0, 0)), Of(Vec(100 * Color::byteToUnit, 0, 50 * Color::byteToUnit)));
  EXPECT_EQ(Of(WeightsF(h, 2, 2)), Of(Vec(1, 0, 0)));
  // Now F32_3, the byte form stores floats over their sum; a zero sum stays zero.
  h.setMaterial(2, 2, sand, nullptr, nullptr, VecB(10, 30, 0));
  EXPECT_EQ(Of(WeightsF(h, 2, 2)), Of(Vec(0.25f, 0.75f, 0)));
  h.setMaterial(2, 1, sand, nullptr, nullptr, Vec(0, 0, 0));
  EXPECT_EQ(Of(WeightsF(h, 2, 1)), Of(Vec(0, 0, 0)));

  MaterialPtr m0, m1, m2;
  VecB bytes;
  ASSERT_TRUE(h.getMaterial(1, 1, m0, m1, m2, bytes));
  EXPECT_EQ(m0.get(), grass.get());
  EXPECT_EQ(m1.get(), rock.get());
  EXPECT_EQ(m2.get(), nullptr);
  EXPECT_EQ(Of(bytes), Of(VecB(64, 191, 0)));
  // Outside: nothing written, references released, zeros and false.
  const Int palette = h.materials();
  h.setMaterial(3, 0, MaterialPtr(u"mud"), nullptr, nullptr, Vec(1, 0, 0));
  EXPECT_EQ(h.materials(), palette);
  Vec w(1, 1, 1);
  EXPECT_FALSE(h.getMaterial(0, -1, m0, m1, m2, w));
  EXPECT_EQ(m0.get(), nullptr);
  EXPECT_EQ(m1.get(), nullptr);
  EXPECT_EQ(Of(w), Of(Vec(0, 0, 0)));
}

TEST_F(HeightmapMaterial, SetMaterialIndexKeepsKnownSlots) {
  Heightmap h;
  Flat(h, 3, 0, grass);
  h.setMaterial(0, 0, rock, nullptr, nullptr, VecB(255, 0, 0));  // palette {null, grass, rock}
  h.setMaterialIndex(1, 0, VecB(2, 3, 1), VecB(10, 20, 30));
  ExpectIndex(h, 1, 0, VecB(2, 0, 1), VecB(10, 0, 30));
  h.setMaterialIndex(2, 0, VecB(1, 2, 200), Vec(2, 2, 5));
  EXPECT_EQ(Of(WeightsF(h, 2, 0)), Of(Vec(0.5f, 0.5f, 0)));
  ExpectIndex(h, 2, 0, VecB(1, 2, 0), VecB(128, 128, 0));
  h.setMaterialIndex(0, 1, VecB(1, 2, 0), VecB(51, 204, 0));  // floats over their sum now
  EXPECT_EQ(Of(WeightsF(h, 0, 1)), Of(Vec(0.2f, 0.8f, 0)));
}

TEST_F(HeightmapMaterial, AddMaterialPaintsAndDropsLightSlots) {
  Heightmap h;
  Flat(h, 3, 0, grass);
  // A new material of weight 0 takes the first empty slot and is dropped again.
  h.addMaterial(0, 0, rock, 0);
  ExpectIndex(h, 0, 0, VecB(1, 0, 0), VecB(255, 0, 0));
  EXPECT_EQ(Of(WeightsF(h, 0, 0)), Of(Vec(1, 0, 0)));
  EXPECT_EQ(h.materials(), 3);

  h.addMaterial(1, 1, rock, 1);  // (grass 1, rock 1) over 2
  EXPECT_EQ(Of(WeightsF(h, 1, 1)), Of(Vec(0.5f, 0.5f, 0)));
  h.addMaterial(1, 1, rock, 1);  // rock's slot grows: (0.5, 1.5) over 2
  EXPECT_EQ(Of(WeightsF(h, 1, 1)), Of(Vec(0.25f, 0.75f, 0)));
  h.addMaterial(1, 1, sand, 2);  // the empty slot 2: (0.25, 0.75, 2) over 3
  ExpectIndex(h, 1, 1, VecB(1, 2, 3), VecB(21, 64, 170));
  h.addMaterial(1, 1, grass, -0.249f);  // grass falls below 1/255 of the sum and is dropped
  VecB index;
  Vec w;
  h.getMaterialIndex(1, 1, index, w);
  EXPECT_EQ(Of(index), Of(VecB(0, 2, 3)));
  EXPECT_EQ(w.x, 0);
  // A fourth material replaces the lightest slot (the first of equal ones).
  h.addMaterial(2, 2, rock, 1);
  h.addMaterial(2, 2, sand, 2);  // (grass 0.5, rock 0.5, sand 2) over 3
  h.addMaterial(2, 2, MaterialPtr(u"mud"), 1);
  ExpectIndex(h, 2, 2, VecB(4, 2, 3), VecB(139, 23, 93));  // (1, 0.5 / 3, 2 / 3) over their sum

  h.addMaterial(2, 2, nullptr, 1);  // null clears the vertex
  ExpectIndex(h, 2, 2, VecB(0, 0, 0), VecB(0, 0, 0));
  h.addMaterial(-1, 0, sand, 1);
  EXPECT_EQ(h.materials(), 5);
}

TEST_F(HeightmapMaterial, FullPaletteMapsNewMaterialsToNone) {
  Heightmap h;
  Flat(h, 3, 0, grass);
  for (Int i = 0; h.materials() < PaletteMaxEntries; i++) h.setMaterial(0, 0, MaterialPtr(Str(u"m") + i), nullptr, nullptr, VecB(255, 0, 0));
  h.setMaterial(1, 0, MaterialPtr(u"late"), nullptr, nullptr, VecB(255, 0, 0));
  ExpectIndex(h, 1, 0, VecB(0, 0, 0), VecB(255, 0, 0));
  h.addMaterial(2, 0, MaterialPtr(u"later"), 1);  // nothing happens
  ExpectIndex(h, 2, 0, VecB(1, 0, 0), VecB(255, 0, 0));
  EXPECT_EQ(h.materials(), PaletteMaxEntries);
}

TEST_F(HeightmapMaterial, CleanDropsUnusedColourAndMaterials) {
  Heightmap h;
  Flat(h, 3, 0, grass);
  h.color(1, 1, Color(1, 2, 3, 255));
  h.cleanColor();
  EXPECT_TRUE(h.hasColor());
  h.color(1, 1, Color(255, 255, 255, 0));
  h.cleanColor();
  EXPECT_FALSE(h.hasColor());

  // Palette {null, grass, rock, sand, mud}: rock only at weight 0, grass nowhere once painted over.
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) h.setMaterial(x, y, sand, rock, nullptr, VecB(255, 0, 0));
  h.setMaterial(2, 2, MaterialPtr(u"mud"), sand, nullptr, VecB(5, 250, 0));
  ASSERT_EQ(h.materials(), 5);
  h.cleanMaterials();
  ASSERT_EQ(h.materials(), 3);
  EXPECT_EQ(h.material(1).get(), sand.get());
  EXPECT_EQ(h.material(2).get(), Materials.find(u"mud"));
  ExpectIndex(h, 0, 0, VecB(1, 0, 0), VecB(255, 0, 0));  // rock's slot becomes 0
  ExpectIndex(h, 2, 2, VecB(2, 1, 0), VecB(5, 250, 0));
  h.cleanMaterials();  // every entry used: nothing changes
  EXPECT_EQ(h.materials(), 3);

  // Float weights mark entries by weights above 0.
  h.setMaterial(1, 1, grass, sand, nullptr, Vec(0, 1, 0));
  EXPECT_EQ(h.materials(), 4);
  h.clean();
  EXPECT_EQ(h.materials(), 3);
  ExpectIndex(h, 1, 1, VecB(0, 1, 0), VecB(0, 255, 0));

  Heightmap none;
  Flat(none, 3, 0);
  none.clean();
  EXPECT_EQ(none.materials(), 1);
}
