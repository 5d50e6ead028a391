/*
 * Checks copySoftware, which resamples pixels on the processor and takes a different path for
 * equal sizes, unscaled copies, exact halving and all other size changes. After the filter its
 * arguments are clamp (or wrap), alpha weighting and keep edges. Sources are filled by formula or
 * by hand, copied into software images, and compared with worked numbers or with the image's own
 * point and area samplers at the positions the copy should use. A last test freezes checksums over
 * many combinations, which catches changes the worked cases miss.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/math/ColorTesting.h"
#include "image/FilterType.h"
#include "image/Image.h"
#include "math/Vec2.h"
#include "support/BitChecksum.h"

using namespace XN;
using XNTest::SameColor;

namespace {
// Goes by lockedSize and sets pixels without locking, which works here because the images passed
// in are software images. All slices are filled, so volumes can use it too.
void Fill(Image &image, Color (*pattern)(Int x, Int y, Int z)) {
  for (Int z = 0; z < image.lockedSize().z; z++)
    for (Int y = 0; y < image.lockedSize().y; y++)
      for (Int x = 0; x < image.lockedSize().x; x++) image.setColor3D(x, y, z, pattern(x, y, z));
}
// Neighbouring pixels differ in each channel, so a swapped axis or channel shows. Pixel (2, 1, 0)
// is (74, 55, 198, 171). Red, green and alpha wrap at 256, and alpha starts at 0, which gives
// alpha weighting something to act on.
Color Pattern(Int x, Int y, Int z) { return Color(Byte(x * 37 + z * 11), Byte(y * 53 + x), Byte(200 - x * y), Byte((x * 71 + y * 29 + z * 5) % 256)); }

Image Software(Int w, Int h, Int d, Int type) {
  Image image;
  image.create(w, h, d, type, IMAGE_MODE_MEMORY);
  return image;
}

TEST(ImageCopySoftware, EqualSizes) {
  Image a = Software(3, 2, 1, IMAGE_R8G8B8A8);
  Fill(a, Pattern);
  std::vector<Byte> before(a.data(), a.data() + a.memUsage());
  // Copying an image into itself with nothing to change succeeds and must not touch a byte.
  EXPECT_TRUE(a.copySoftware(a, FILTER_DEFAULT, true, false, false, 1));
  EXPECT_EQ(std::vector<Byte>(a.data(), a.data() + a.memUsage()), before);

  Image rgb = Software(3, 2, 1, IMAGE_R8G8B8), rgba = Software(3, 2, 1, IMAGE_R8G8B8A8), bgra = Software(3, 2, 1, IMAGE_B8G8R8A8);
  Fill(rgb, Pattern);
  ASSERT_TRUE(rgb.copySoftware(rgba, FILTER_LINEAR, true, false, false, 1));
  ASSERT_TRUE(rgb.copySoftware(bgra, FILTER_LINEAR, true, false, false, 1));
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) {
      Color c = Pattern(x, y, 0);
      // The RGB source dropped the pattern's alpha, so both targets read as opaque. The linear
      // filter must not blur anything at equal sizes.
      EXPECT_TRUE(SameColor(rgba.color(x, y), c.r, c.g, c.b, 255));
      EXPECT_TRUE(SameColor(bgra.color(x, y), c.r, c.g, c.b, 255));
    }

  // One side of high precision: through 8 bits per channel.
  Image l8 = Software(2, 1, 1, IMAGE_L8), f32 = Software(2, 1, 1, IMAGE_F32);
  l8.setPixel(0, 0, 51);
  l8.setPixel(1, 0, 255);
  ASSERT_TRUE(l8.copySoftware(f32, FILTER_LINEAR, true, false, false, 1));
  EXPECT_EQ(f32.pixelF32(0, 0), 51 * Color::byteToUnit);
  EXPECT_EQ(f32.pixelF32(1, 0), 255 * Color::byteToUnit);
  // Both of high precision: through floats.
  Image f16 = Software(2, 1, 1, IMAGE_F16_4);
  // 3.25 is above 1, so a path through bytes would clip it, and a 16-bit float holds it exactly.
  f32.setPixelF32(0, 0, 3.25f);
  ASSERT_TRUE(f32.copySoftware(f16, FILTER_LINEAR, true, false, false, 1));
  EXPECT_EQ(f16.colorF(0, 0).x, 3.25f);
}

TEST(ImageCopySoftware, NoScale) {
  Image src = Software(2, 2, 1, IMAGE_L8);
  const Byte values[4] = {10, 20, 30, 40};
  std::memcpy(src.data(), values, 4);
  for (Int dest_type : {IMAGE_L8, IMAGE_R8G8B8A8})
    for (Bool clamp : {false, true}) {
      SCOPED_TRACE(dest_type);
      Image dest = Software(4, 4, 1, dest_type);
      ASSERT_TRUE(src.copySoftware(dest, FILTER_NO_SCALE, clamp, false, false, 1));
      for (Int y = 0; y < 4; y++)
        for (Int x = 0; x < 4; x++) {
          // The first row reads 10, 20, 20, 20 when clamped and 10, 20, 10, 20 when wrapped. Green
          // carries the grey value in both target types.
          Int sx = clamp ? std::min(x, 1) : x % 2, sy = clamp ? std::min(y, 1) : y % 2;
          EXPECT_EQ(dest.color(x, y).g, values[sy * 2 + sx]) << x << " " << y << " clamp " << clamp;
        }
    }
}

TEST(ImageCopySoftware, HalvingAverages) {
  Image src = Software(4, 4, 1, IMAGE_R8G8B8A8), dest = Software(2, 2, 1, IMAGE_R8G8B8A8);
  std::memset(src.data(), 0, src.memUsage());
  src.setColor(1, 0, Color(255, 0, 0, 255));
  ASSERT_TRUE(src.copySoftware(dest, FILTER_LINEAR, true, true, false, 1));
  // Alpha is 255 / 4 = 63.75, rounded to 64. Red is weighted by alpha, and the only pixel with any
  // weight is fully red.
  EXPECT_TRUE(SameColor(dest.color(0, 0), 255, 0, 0, 64));  // the transparent pixels do not darken red
  ASSERT_TRUE(src.copySoftware(dest, FILTER_LINEAR, true, false, false, 1));
  // Without the weighting the three black pixels count as well, and red drops to 64 like alpha.
  EXPECT_TRUE(SameColor(dest.color(0, 0), 64, 0, 0, 64));
  // All transparent with alpha weighting: the plain average, alpha 0.
  std::memset(src.data(), 0, src.memUsage());
  // The one coloured pixel of the lower right block: 9 / 4 = 2.25 gives 2. The alphas sum to 0, so
  // a weighted average would have nothing to divide by.
  src.setColor(2, 2, Color(9, 0, 0, 0));
  ASSERT_TRUE(src.copySoftware(dest, FILTER_LINEAR, true, true, false, 1));
  EXPECT_TRUE(SameColor(dest.color(1, 1), 2, 0, 0, 0));
  // Nearest picks (2x, 2y); a format without alpha bits turns alpha weighting off.
  Image rgb = Software(4, 2, 1, IMAGE_R8G8B8), half = Software(2, 1, 1, IMAGE_R8G8B8);
  Fill(rgb, Pattern);
  ASSERT_TRUE(rgb.copySoftware(half, FILTER_NEAREST, true, true, false, 1));
  EXPECT_TRUE(SameColor(half.color(1, 0), Pattern(2, 0, 0).r, Pattern(2, 0, 0).g, Pattern(2, 0, 0).b, 255));

  // Wrap takes the first column and row after the last.
  Image odd = Software(3, 1, 1, IMAGE_L8), one = Software(1, 1, 1, IMAGE_L8);
  const Byte row[3] = {0, 100, 200};
  std::memcpy(odd.data(), row, 3);
  // At height 1 the block's second row wraps to the first, so 0 and 100 each count twice; column 2
  // lies outside the block.
  ASSERT_TRUE(odd.copySoftware(one, FILTER_LINEAR, false, false, false, 1));
  EXPECT_EQ(one.pixel(0, 0), 50u);  // (0 + 100 + 0 + 100 + 2) >> 2
}

TEST(ImageCopySoftware, HalvingVolumes) {
  Image src = Software(1, 1, 4, IMAGE_R8G8B8A8), dest = Software(1, 1, 2, IMAGE_R8G8B8A8);
  const Byte red[4] = {10, 20, 100, 201};
  for (Int z = 0; z < 4; z++) src.setColor3D(0, 0, z, Color(red[z], 0, 0, 255));
  // Only the depth is halved, and all three filters give the same plain average of two slices.
  // Width and height of 1 make each slice count four times.
  for (Int filter : {FILTER_NEAREST, FILTER_SINC, FILTER_DEFAULT}) {
    ASSERT_TRUE(src.copySoftware(dest, filter, true, true, false, 1));
    EXPECT_EQ(dest.color3D(0, 0, 0).r, 15) << filter;   // (10 x 4 + 20 x 4 + 4) >> 3
    EXPECT_EQ(dest.color3D(0, 0, 1).r, 151) << filter;  // (100 x 4 + 201 x 4 + 4) >> 3
  }
}

// The 8 x 8 kernel's weights by the distances of a sample from the centre of its 2 x 2 block,
// as (|dx|, |dy|) in half pixels, with the plain and the alpha-weighted scale.
struct KernelWeight {
  Int dx, dy, plain, alpha;
};
// A pair of equal distances occurs 4 times in the kernel and a mixed pair 8 times. Counted that
// way the plain column sums to 930984 and the alpha column to 21848, the totals used in the
// expectations below.
constexpr KernelWeight KernelTable[] = {
    {1, 1, 238767, 5603}, {1, 3, 56591, 1328}, {1, 5, -22888, -537}, {3, 5, -21317, -500}, {3, 3, -8477, -199},
    {1, 7, -6558, -154},  {5, 5, -6558, -154}, {3, 7, -1321, -31},   {5, 7, 0, 0},         {7, 7, 0, 0},
};
// The table holds each pair once with the smaller distance first, so the lookup tries both orders.
// A pair that is not in the table returns a number so large that no pixel can match the
// expectation built from it.
Int KernelWeightOf(Int dx, Int dy, Bool alpha) {
  for (const KernelWeight &k : KernelTable)
    if ((k.dx == dx && k.dy == dy) || (k.dx == dy && k.dy == dx)) return alpha ? k.alpha : k.plain;
  return 0x7FFFFFFF;
}

TEST(ImageCopySoftware, HalvingKernelWeights) {
  // A grey picture with one bright pixel in the 8 x 8 footprint of destination (3, 3): the
  // destination shows that pixel's weight.
  for (Int j = 0; j < 8; j++)
    for (Int i = 0; i < 8; i++) {
      Image src = Software(16, 16, 1, IMAGE_R8G8B8A8), dest = Software(8, 8, 1, IMAGE_R8G8B8A8);
      // Sets alpha to 128 as well, so the bright pixel stands out by 127 in both red and alpha.
      std::memset(src.data(), 128, src.memUsage());
      src.setColor(3 + i, 3 + j, Color(255, 128, 128, 255));
      // Destination (3, 3) covers source columns 6 and 7, whose common edge is at 7, or 14 in half
      // pixels. Source column 3 has its centre at 7 half pixels, so its distance is 7; column 6
      // has distance 1. The footprint 3..10 stays inside the 16 pixels, so no border rule mixes
      // in.
      Int dx = std::abs(2 * (3 + i) + 1 - 14), dy = std::abs(2 * (3 + j) + 1 - 14);
      ASSERT_TRUE(src.copySoftware(dest, FILTER_DEFAULT, true, false, false, 1));
      Long plain = KernelWeightOf(dx, dy, false);
      // Adding 465491, half the divisor, rounds to nearest. A centre sample gives (128 x 930984 +
      // 127 x 238767 + 465491) / 930982 = 161; one at (1, 5) has a negative weight and gives 125,
      // darker than the grey around it.
      EXPECT_EQ(dest.color(3, 3).r, (128 * 930984 + 127 * plain + 465491) / 930982) << i << " " << j;
      ASSERT_TRUE(src.copySoftware(dest, FILTER_CATMULL_ROM_RADIAL, true, true, false, 1));
      Long alpha = KernelWeightOf(dx, dy, true);
      // Alpha is compared here because red is weighted by alpha and would not show the bare kernel
      // weight.
      EXPECT_EQ(dest.color(3, 3).a, (128 * 21848 + 127 * alpha + 10923) / 21847) << i << " " << j;
    }
}

TEST(ImageCopySoftware, HalvingKernelBorders) {
  // Columns 0, 100, 200 of a 3 x 3 picture halve to one pixel; clamped, the three lower samples
  // fall on column 0 and the four upper ones on columns 1, 2, 2, 2; wrapped, they go round.
  Image src = Software(3, 3, 1, IMAGE_R8G8B8A8), dest = Software(1, 1, 1, IMAGE_R8G8B8A8);
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) src.setColor(x, y, Color(Byte(x * 100), 0, 0, 255));
  ASSERT_TRUE(src.copySoftware(dest, FILTER_DEFAULT, true, false, false, 1));
  // Summed over the rows, the four upper columns weigh 531824, 50952, -101526 and -15758. Red is
  // (100 x 531824 + 200 x (50952 - 101526 - 15758)) / 930982 = 42.9, rounded to 43.
  EXPECT_TRUE(SameColor(dest.color(0, 0), 43, 0, 0, 255));
  ASSERT_TRUE(src.copySoftware(dest, FILTER_DEFAULT, false, false, false, 1));
  // Wrapped, the eight samples read columns 0, 1, 2, 0, 1, 2, 0, 1, which gives 61834800 / 930982
  // = 66.4.
  EXPECT_TRUE(SameColor(dest.color(0, 0), 66, 0, 0, 255));
  // Alpha weighting of an all-transparent footprint: the plain colour, alpha 0.
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) src.setColor(x, y, Color(Byte(x * 100), 0, 0, 0));
  ASSERT_TRUE(src.copySoftware(dest, FILTER_DEFAULT, true, true, false, 1));
  EXPECT_TRUE(SameColor(dest.color(0, 0), 43, 0, 0, 0));
}

TEST(ImageCopySoftware, GeneralPaths) {
  // High precision takes the general path: F32 halving is the area sampler.
  Image f32 = Software(4, 4, 1, IMAGE_F32), half = Software(2, 2, 1, IMAGE_F32);
  for (Int i = 0; i < 16; i++) f32.setPixelF32(i % 4, i / 4, Flt(i * i));
  ASSERT_TRUE(f32.copySoftware(half, FILTER_LINEAR, true, false, false, 1));
  // Destination pixel (1, 0) has its centre at (1 + 0.5) x 2 - 0.5 = 2.5 across and 0.5 down, with
  // a footprint of 2 x 2 source pixels.
  EXPECT_EQ(half.pixelF32(1, 0), f32.areaColorFLinear(Vec2(2.5f, 0.5f), Vec2(2, 2), true, false).x);

  // Doubling samples at -0.25, 0.25, 0.75, 1.25.
  Image two = Software(2, 2, 1, IMAGE_F32), four = Software(4, 4, 1, IMAGE_F32);
  for (Int i = 0; i < 4; i++) two.setPixelF32(i % 2, i / 2, Flt(1 << i));
  ASSERT_TRUE(two.copySoftware(four, FILTER_LINEAR, true, false, false, 1));
  // Pixel centres are lined up: (x + 0.5) / 2 - 0.5. The outer two positions lie beyond the
  // source's pixel centres and depend on clamping.
  const Flt at[4] = {-0.25f, 0.25f, 0.75f, 1.25f};
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) EXPECT_EQ(four.pixelF32(x, y), two.pixelFLinear(at[x], at[y], true)) << x << " " << y;

  // Keep edges: 3 to 5 samples at 0.5 x; a destination side of 1 samples the centre.
  Image three = Software(3, 1, 1, IMAGE_F32), five = Software(5, 1, 1, IMAGE_F32), single = Software(1, 1, 1, IMAGE_F32);
  for (Int x = 0; x < 3; x++) three.setPixelF32(x, 0, Flt(x * x + 1));
  // The step is (3 - 1) / (5 - 1) = 0.5, so the first and last samples fall exactly on the
  // source's end pixels, 1 and 5.
  ASSERT_TRUE(three.copySoftware(five, FILTER_CATMULL_ROM, true, false, true, 1));
  for (Int x = 0; x < 5; x++) EXPECT_EQ(five.pixelF32(x, 0), three.pixelFCatmullRom(0.5f * x, 0, true)) << x;
  EXPECT_EQ(five.pixelF32(0, 0), 1);
  EXPECT_EQ(five.pixelF32(4, 0), 5);
  // With one destination pixel that step would divide by 0, so the centre is taken: column 1,
  // which holds 1 x 1 + 1 = 2.
  ASSERT_TRUE(three.copySoftware(single, FILTER_LINEAR, true, false, true, 1));
  EXPECT_EQ(single.pixelF32(0, 0), 2);

  // Shrinking 4 x 4 to 2 x 1 with Mitchell uses the area sampler (footprint 2 and 4).
  Image rgba = Software(4, 4, 1, IMAGE_R8G8B8A8), small = Software(2, 1, 1, IMAGE_R8G8B8A8);
  Fill(rgba, Pattern);
  ASSERT_TRUE(rgba.copySoftware(small, FILTER_MITCHELL, true, true, false, 1));
  Image expected = Software(1, 1, 1, IMAGE_R8G8B8A8);
  // Written through a 1 x 1 byte image so that the expected colour is rounded the same way as the
  // copied one. The position is 1.5 x 2 - 0.5 = 2.5 and 0.5 x 4 - 0.5 = 1.5.
  expected.setColorF(0, 0, rgba.areaColorFMitchell(Vec2(2.5f, 1.5f), Vec2(2, 4), true, true));
  EXPECT_TRUE(SameColor(small.color(1, 0), expected.color(0, 0)));

  // One-channel types of equal type resample as one value; others as colours.
  Image l8 = Software(2, 1, 1, IMAGE_L8), l8_big = Software(4, 1, 1, IMAGE_L8);
  l8.setPixel(0, 0, 0);
  l8.setPixel(1, 0, 255);
  ASSERT_TRUE(l8.copySoftware(l8_big, FILTER_LINEAR, true, false, false, 1));
  EXPECT_EQ(l8_big.pixel(1, 0), 64u);  // 0.25 x 255 rounded
}

// Resampled results of every filter, frozen.
TEST(ImageCopySoftware, GoldenChecksums) {
  Image src = Software(13, 9, 1, IMAGE_R8G8B8A8);
  Fill(src, Pattern);
  Image volume = Software(5, 4, 6, IMAGE_R8G8B8A8);
  Fill(volume, Pattern);
  Image floats = Software(7, 5, 1, IMAGE_F32_4);
  // Values run from -0.5 to above 1, so any clipping to 0..1 on the float path changes the
  // checksum.
  for (Int y = 0; y < 5; y++)
    for (Int x = 0; x < 7; x++) floats.setColorF(x, y, Vec4(x * 0.3f - 0.5f, y * y * 0.1f, 1.5f - x * 0.25f, (x + y) * 0.125f));
  XNTest::BitChecksum bytes, high;
  // From 13 x 9 these are a halving, a doubling, two mixes of growing and shrinking, a single
  // pixel and an added slice.
  const VecI sizes[] = {VecI(6, 4, 1), VecI(26, 18, 1), VecI(20, 3, 1), VecI(5, 13, 1), VecI(1, 1, 1), VecI(13, 9, 2)};
  for (Int filter = 0; filter <= 9; filter++)
    for (Bool clamp : {true, false})
      for (Bool keep_edges : {false, true})
        for (const VecI &size : sizes) {
          Image dest = Software(size.x, size.y, size.z, IMAGE_R8G8B8A8);
          ASSERT_TRUE(src.copySoftware(dest, filter, clamp, true, keep_edges, 1));
          for (Long i = 0; i < dest.memUsage(); i++) bytes.add(dest.data()[i]);
          // Derives a small volume from the same list: 26 x 18 becomes 6 x 4, always with 3 slices
          // out of 6.
          Image vol = Software(size.x % 7 + 1, size.y % 5 + 1, 3, IMAGE_R8G8B8A8);
          ASSERT_TRUE(volume.copySoftware(vol, filter, clamp, false, keep_edges, 1.5f));
          for (Long i = 0; i < vol.memUsage(); i++) bytes.add(vol.data()[i]);
          Image f = Software(size.x, size.y, 1, IMAGE_F32_4);
          ASSERT_TRUE(floats.copySoftware(f, filter, clamp, false, keep_edges, 0.75f));
          for (Int y = 0; y < size.y; y++)
            for (Int x = 0; x < size.x; x++) {
              Vec4 v = f.colorF(x, y);
              high.add(v.x);
              high.add(v.y);
              high.add(v.z);
              high.add(v.w);
            }
        }
  // The two sums are kept apart, so a mismatch tells whether the byte or the float results moved.
  // Both depend on the patterns and on every size, filter and flag in the loops, so adding a case
  // needs new values.
  EXPECT_EQ(bytes.h, 1219149050879793069u) << "8-bit results";
  EXPECT_EQ(high.h, 8922010758875668005u) << "float results";
}
}  // namespace
