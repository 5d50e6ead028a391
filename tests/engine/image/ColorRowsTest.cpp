// The row helpers of the grid resamplers give exactly the per-pixel values: converted rows are
// gatherColorF's, written rows setColorF3D's, the vector weighted sum ColorAddWeighted's bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "image/ColorRows.h"
#include "image/Image.h"
#include "image/SampleWeights.h"
#include "math/Random.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::FltInf;
using XNTest::NaN;

namespace {
bool SameVec4Bits(const Vec4 &a, const Vec4 &b) { return std::memcmp(&a, &b, sizeof(Vec4)) == 0; }
// The same bits channel by channel, except that any two NaNs match: which NaN a sum carries
// follows the operand order, which the compiler may swap.
bool SameVec4BitsOrNaN(const Vec4 &a, const Vec4 &b) {
  const Flt *x = &a.x, *y = &b.x;
  for (Int i = 0; i < 4; i++)
    if (!(std::isnan(x[i]) && std::isnan(y[i])) && std::memcmp(&x[i], &y[i], sizeof(Flt))) return false;
  return true;
}

Flt RandomChannel(Random &random) { return Flt(random.next() % 4001) / 1000.0f - 1.5f; }

TEST(ColorRows, HeldRowsAreTheGatheredColours) {
  Image image;
  ASSERT_TRUE(image.createTry(5, 7, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 7; y++)
    for (Int x = 0; x < 5; x++) image.setColor(x, y, Color(Byte(x * 40 + y), Byte(y * 30), Byte(x * y * 9), Byte(255 - x * 17 - y)));
  ColorRows rows(image);
  // Repeats (wrapped footprints), rows kept from the list before, rows dropped and taken again.
  const std::vector<std::vector<Int>> lists = {{3, 3, 4, 0}, {4, 0, 1, 1}, {6, 5, 6, 2, 3, 4}, {0}, {3, 0, 6}};
  for (const std::vector<Int> &list : lists) {
    rows.hold(list.data(), Int(list.size()));
    for (Int y : list)
      for (Int x = 0; x < 5; x++) EXPECT_TRUE(SameVec4Bits(rows.row(y)[x], image.colorF(x, y))) << "row " << y << " column " << x;
  }
}

TEST(ColorRows, PutRowWritesAsSetColorF3D) {
  // Channel values at the rounding and clamping limits, beyond them, and not numbers.
  const Flt edges[] = {0, -0.0f, 0.5f / 255, 0.49f / 255, 254.5f / 255, 254.49f / 255, 1, 1.0001f, -0.002f, 7, -FltInf, FltInf, NaN, 0.3f};
  std::vector<Vec4> row;
  for (Flt e : edges) row.push_back(Vec4(e, 1 - e, e * 0.5f, e));
  Random random(7, 11);
  for (Int i = 0; i < 50; i++) row.push_back(Vec4(RandomChannel(random), RandomChannel(random), RandomChannel(random), RandomChannel(random)));
  const Int width = Int(row.size());
  for (Int type : {IMAGE_R8G8B8A8, IMAGE_B8G8R8A8, IMAGE_F32_4}) {
    SCOPED_TRACE(type);
    Image put, set;
    ASSERT_TRUE(put.createTry(width, 2, 2, type, IMAGE_MODE_MEMORY));
    ASSERT_TRUE(set.createTry(width, 2, 2, type, IMAGE_MODE_MEMORY));
    std::memset(put.data(), 0, size_t(put.memUsage()));
    std::memset(set.data(), 0, size_t(set.memUsage()));
    PutColorRow(put, 1, 1, row.data());
    for (Int x = 0; x < width; x++) set.setColorF3D(x, 1, 1, row[x]);
    EXPECT_EQ(std::memcmp(put.data(), set.data(), size_t(put.memUsage())), 0);
  }
}

TEST(ColorRows, VectorWeightedSumHasTheScalarBits) {
  Random random(3, 5);
  std::vector<Vec4> colors = {Vec4(NaN, 0.5f, -0.0f, 1), Vec4(FltInf, 0, 1, -0.0f), Vec4(0.25f, 1e-40f, 3, 0)};
  std::vector<Flt> weights = {0.5f, -0.0f, 1e-39f};
  for (Int i = 0; i < 200; i++) {
    colors.push_back(Vec4(RandomChannel(random), RandomChannel(random), RandomChannel(random), RandomChannel(random)));
    weights.push_back(RandomChannel(random));
  }
  for (Bool alpha_weight : {false, true})
    for (size_t first : {size_t(0), size_t(3)}) {  // with and without the special values
      Vec4 sum(0, 0, 0, 0), lanes_sum;
      Vec plain(0, 0, 0), lanes_plain;
      ColorWeightedSum lanes;
      for (size_t i = first; i < colors.size(); i++) {
        ColorAddWeighted(sum, plain, colors[i], weights[i], alpha_weight);
        lanes.add(colors[i], weights[i], alpha_weight);
      }
      lanes.get(lanes_sum, lanes_plain);
      EXPECT_TRUE(SameVec4BitsOrNaN(lanes_sum, sum)) << alpha_weight << " " << first;
      if (alpha_weight) {
        EXPECT_EQ(std::memcmp(&lanes_plain, &plain, sizeof(Vec)), 0) << first;
      }
    }
}
}  // namespace
