/*
 * Tests a decal's stored record and its placing relative to an object. A decal is saved to bytes,
 * loaded into another and saved again for a byte comparison; then damaged records must be refused
 * and leave the target reset. The matrix test takes a world matrix into an object's space and
 * back.
 */
#include "game/Decal.h"

#include <gtest/gtest.h>

#include "file/File.h"
#include "mesh/Material.h"
#include "support/Bytes.h"
#include "support/Heightmaps.h"
#include "support/RecordBytes.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::LoadRecord;
using XNTest::SavedRecord;

namespace {
void ExpectDecalReset(const Decal &d) {
  EXPECT_FALSE(d.stencil);
  EXPECT_EQ(d.color.x, 1);
  EXPECT_EQ(d.color.w, 1);
  EXPECT_EQ(d.matrix.x.x, 1);
  EXPECT_EQ(d.matrix.pos.y, 0);
  EXPECT_EQ(d.material().get(), nullptr);
}

TEST(Decal, RecordRoundTripAndBadRecords) {
  XNTest::AnyMaterials materials;
  Decal d;
  ExpectDecalReset(d);
  d.stencil = true;
  d.color = Vec4(0.5f, 0.25f, 1, 0.75f);
  d.matrix = Matrix(Vec(2, 0, 0), Vec(0, 3, 0), Vec(0, 0, 4), Vec(5, 6, 7));
  d.material(MaterialPtr("blood"));
  const Bytes saved = SavedRecord(d);
  EXPECT_EQ(saved[0], 0);  // version
  EXPECT_EQ(saved[1], 1);  // stencil

  Decal back;
  ASSERT_TRUE(LoadRecord(back, saved));
  EXPECT_TRUE(back.stencil);
  EXPECT_EQ(back.color.y, 0.25f);
  EXPECT_EQ(back.matrix.z.z, 4);
  EXPECT_EQ(back.matrix.pos.y, 6);
  EXPECT_EQ(back.material().get(), d.material().get());
  EXPECT_EQ(SavedRecord(back), saved);

  Bytes version1 = saved;
  version1[0] = 1;
  EXPECT_FALSE(LoadRecord(back, version1));
  ExpectDecalReset(back);
  // Loading the good record first puts non-default values back, so the reset checked below is the
  // work of the load that fails.
  for (size_t n = 0; n < saved.size(); n++) {
    ASSERT_TRUE(LoadRecord(back, saved));
    EXPECT_FALSE(LoadRecord(back, Bytes(saved.begin(), saved.begin() + Long(n)))) << n;
    ExpectDecalReset(back);
  }
}

TEST(Decal, MatrixRelativeToAnObject) {
  Decal d;
  const Matrix object(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(10, 0, 0));  // turned a quarter about y
  const Matrix world(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(10, 0, 5));
  // World lies (0, 0, 5) from the object, which is -5 along the object's x axis (0, 0, -1), so the
  // relative position is (-5, 0, 0).
  d.setMatrix(object, world);
  // Placed by the object again, the decal is where it was put.
  Matrix again;
  d.matrix.mul(object, again);
  EXPECT_NEAR(again.pos.x, 10, 1e-5);
  EXPECT_NEAR(again.pos.z, 5, 1e-5);
  EXPECT_NEAR(again.x.x, 1, 1e-5);
  EXPECT_NEAR(again.z.z, 1, 1e-5);
}
}  // namespace
