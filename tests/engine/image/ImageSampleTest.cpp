/*
 * Checks the image samplers from the bottom up: first the filter weights and weighted sums, then
 * the point, area and volume samplers built on them, then the table that picks samplers by filter
 * number and the grid routine that samples many positions at once. Small pictures whose results
 * can be worked out by hand cover constants, borders, empty images and alpha. Two helpers run one
 * position through the 2-D samplers and return a list, so one loop can hold them to the same rule.
 * Checksums at the end freeze the exact results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "image/FilterType.h"
#include "image/Image.h"
#include "image/PixelGrid.h"
#include "image/SampleWeights.h"
#include "math/Vec2.h"
#include "support/BitChecksum.h"

using namespace XN;

namespace {
// The default tolerance allows for a few rounding steps on values around 1; pass 0 to demand equal
// values. A NaN in either vector fails, since a comparison with NaN is false.
testing::AssertionResult NearVec4(const Vec4 &v, const Vec4 &e, Flt eps = 2e-6f) {
  if (std::fabs(v.x - e.x) <= eps && std::fabs(v.y - e.y) <= eps && std::fabs(v.z - e.z) <= eps && std::fabs(v.w - e.w) <= eps)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ") instead of (" << e.x << ", " << e.y << ", "
                                     << e.z << ", " << e.w << ")";
}

// Every 2-D colour sampler (point and area) at (x, y) as one list, for tests that hold for all.
std::vector<Vec4> AllColorSamples(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight, Vec2 footprint = Vec2(2.5f, 1.5f)) {
  // Entries 0 to 5 are the point samplers and 6 to 11 the area samplers in the same order of
  // kernels, so a failure message with "sampler 8" means the Mitchell area sampler. The footprint
  // reaches only the second half.
  Vec2 pos(x, y);
  return {image.colorFLinear(x, y, clamp, alpha_weight),          image.colorFCatmullRom(x, y, clamp, alpha_weight),
          image.colorFMitchell(x, y, clamp, alpha_weight),        image.colorFCatmullRomRadial(x, y, clamp, alpha_weight),
          image.colorFSinc(x, y, clamp, alpha_weight),            image.colorFSincRadial(x, y, clamp, alpha_weight),
          image.areaColorFLinear(pos, footprint, clamp, alpha_weight), image.areaColorFCatmullRom(pos, footprint, clamp, alpha_weight),
          image.areaColorFMitchell(pos, footprint, clamp, alpha_weight), image.areaColorFCatmullRomRadial(pos, footprint, clamp, alpha_weight),
          image.areaColorFSinc(pos, footprint, clamp, alpha_weight),  image.areaColorFSincRadial(pos, footprint, clamp, alpha_weight)};
}
// The one-channel point samplers, in the order of the first six colour samplers. There are no area
// samplers here and no alpha weighting, so callers that loop over alpha_weight get the same list
// for both values.
std::vector<Flt> AllPixelSamples(const Image &image, Flt x, Flt y, Bool clamp) {
  return {image.pixelFLinear(x, y, clamp), image.pixelFCatmullRom(x, y, clamp), image.pixelFMitchell(x, y, clamp),
          image.pixelFCatmullRomRadial(x, y, clamp), image.pixelFSinc(x, y, clamp), image.pixelFSincRadial(x, y, clamp)};
}

// Fills one slice only; the volume tests write their pixels themselves.
void Fill(Image &image, const Color &c) {
  for (Int y = 0; y < image.lockedSize().y; y++)
    for (Int x = 0; x < image.lockedSize().x; x++) image.setColor(x, y, c);
}

TEST(ImageSample, WeightFunctions) {
  // The limit at distance 0: with t = distance x pi the weight is 3 sin(t) sin(0.41666666 t) / t²,
  // which tends to 3 x 0.41666666 = 1.25. The centre weight is above 1, so sums must be divided by
  // their total weight.
  EXPECT_EQ(SincWindowed(0), 1.25f);
  EXPECT_EQ(SincWindowedSq(0), 1.25f);
  EXPECT_EQ(SincWindowed(3), 0);
  EXPECT_EQ(SincWindowed(-3.5f), 0);
  EXPECT_LT(SincWindowed(1.5f), -0.1f);  // the first negative lobe is kept
  EXPECT_LT(SincWindowed(2.7f), 0);      // and so is the second
  // The second sine changes sign at distance 2.4. From 2 to 2.4 both sines are positive, which
  // would give the positive lobe; 2.7 lies beyond it, where the product is negative again.
  for (Flt x : {2.05f, 2.2f, 2.35f}) EXPECT_EQ(SincWindowed(x), 0) << x;  // the positive outer lobe is cut
  EXPECT_GT(SincWindowed(0.5f), 0.5f);
  for (Flt x : {0.25f, 0.7f, 1.3f, 1.9f, 2.6f}) EXPECT_NEAR(SincWindowedSq(x * x), SincWindowed(x), 2e-6f) << x;
  EXPECT_EQ(SincWindowed(-0.5f), SincWindowed(0.5f));

  EXPECT_EQ(CatmullRomSq(0), 1);
  // The argument is the squared distance: 0.25 stands for distance 0.5 and 2.25 for 1.5. At 0.5
  // the cubic gives 1.5 x 0.125 - 2.5 x 0.25 + 1 = 0.5625.
  EXPECT_EQ(CatmullRomSq(0.25f), 0.5625f);
  EXPECT_EQ(CatmullRomSq(1), 0);
  EXPECT_EQ(CatmullRomSq(2.25f), -0.0625f);
  EXPECT_NEAR(CatmullRomSq(3.9999f), 0, 1e-4f);
  // Mitchell does not reach 1 at its centre: 8/9 there and 1/18 at distance 1 on both sides, which
  // together make 1. A sample right on a pixel is therefore slightly blurred, unlike Catmull-Rom
  // with its weights 1 and 0.
  EXPECT_EQ(MitchellSq(0), 0.8888889f);
  EXPECT_NEAR(MitchellSq(1), 0.0555556f, 1e-6f);
  EXPECT_NEAR(MitchellSq(4), 0, 1e-6f);
}

// SincWindowedSq as its header states it, in double precision.
Flt SincWindowedSqReference(Flt d2) {
  // Distance 0 must be answered before the division by t², which would give NaN. Working in double
  // and rounding once at the end makes the result precise enough to be compared for equality
  // below.
  const Dbl distance = std::sqrt(Dbl(d2)), t = distance * 3.1415927;
  if (distance >= 3) return 0;
  if (t == 0) return 1.25f;
  const Dbl value = 3 * std::sin(t) * std::sin(0.41666666 * t) / (t * t);
  // 4.712389 is 1.5 pi. The main lobe is positive below it and has to stay; a positive value above
  // it belongs to the outer lobe and becomes 0, while negative values pass.
  return Flt(t >= 4.712389 && value > 0 ? 0 : value);
}

TEST(ImageSample, SincWeightsOnAndOffTheirTableGrid) {
  // Every squared distance of the grid below 9 (the table) and its next float up (computed).
  for (Int k = 0; k < 9 * 4096; k++) {
    // Dividing by 4096, a power of two, is exact for these k, so "on" hits the grid point itself.
    // For k = 0 the next float up is the smallest denormal, which tests the division by a tiny t².
    const Flt on = Flt(k) / 4096, off = std::nextafter(on, 10.0f);
    ASSERT_EQ(SincWindowedSq(on), SincWindowedSqReference(on)) << k;
    ASSERT_EQ(SincWindowedSq(off), SincWindowedSqReference(off)) << k;
  }
  // 9 is the square of the radius 3, the first value past the loop's range.
  EXPECT_EQ(SincWindowedSq(9), 0);
  EXPECT_EQ(SincWindowedSq(0.3f), SincWindowedSqReference(0.3f));
}

TEST(ImageSample, WeightedSums) {
  Vec4 sum(0, 0, 0, 0);
  Vec plain(0, 0, 0);
  // The red pixel is opaque and adds its colour times 0.25. The blue one has alpha 0, so with
  // alpha weighting its larger weight of 0.75 adds nothing to the sum.
  ColorAddWeighted(sum, plain, Vec4(1, 0, 0, 1), 0.25f, true);
  ColorAddWeighted(sum, plain, Vec4(0, 0, 1, 0), 0.75f, true);
  EXPECT_TRUE(NearVec4(sum, Vec4(0.25f, 0, 0, 0.25f)));
  // The colour is divided by the summed alpha, 0.25 / 0.25 = 1, and the alpha by the total weight,
  // 0.25 / 1. The last argument is the minimum fraction of the weight used as divisor; 0 turns
  // that limit off.
  EXPECT_TRUE(NearVec4(ColorNormalizeWeighted(sum, plain, 1, true, 0), Vec4(1, 0, 0, 0.25f)));
  // A tiny alpha sum cannot blow the colour up beyond the minimum fraction.
  EXPECT_TRUE(NearVec4(ColorNormalizeWeighted(Vec4(0.01f, 0, 0, 0.01f), plain, 1, true, 0.08f), Vec4(0.125f, 0, 0, 0.01f)));
  // All transparent: the plain colour with alpha 0.
  EXPECT_TRUE(NearVec4(ColorNormalizeWeighted(Vec4(0, 0, 0, 0), Vec(0.5f, 1, 2), 2, true, 0.04f), Vec4(0.25f, 0.5f, 1, 0)));
  // Without alpha weighting all four channels are simply divided by the total weight 2, and the
  // minimum fraction plays no part.
  EXPECT_TRUE(NearVec4(ColorNormalizeWeighted(Vec4(1, 2, 3, 4), plain, 2, false, 0.04f), Vec4(0.5f, 1, 1.5f, 2)));
}

TEST(ImageSample, ConstantOpaqueColourComesBackUnchanged) {
  Image image;
  ASSERT_TRUE(image.createTry(5, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  Fill(image, Color(10, 200, 30, 255));
  Vec4 expected = Color(10, 200, 30, 255).asVec4();
  // Whatever the kernel, weights divided by their sum must give a constant back. The positions
  // include ones far outside, where clamping repeats the edge and wrapping reads other pixels, all
  // of the same colour.
  for (Bool clamp : {true, false})
    for (Bool alpha_weight : {false, true})
      for (Vec2 p : {Vec2(0, 0), Vec2(2.3f, 1.7f), Vec2(-0.5f, -0.5f), Vec2(4.9f, 3.2f), Vec2(-7.25f, 11.5f)}) {
        std::vector<Vec4> samples = AllColorSamples(image, p.x, p.y, clamp, alpha_weight);
        for (size_t i = 0; i < samples.size(); i++)
          EXPECT_TRUE(NearVec4(samples[i], expected)) << "sampler " << i << " at " << p.x << ", " << p.y << " clamp " << clamp << " alpha " << alpha_weight;
        // The one-channel samplers read red of a colour picture, hence expected.x.
        for (Flt v : AllPixelSamples(image, p.x, p.y, clamp)) EXPECT_NEAR(v, expected.x, 2e-6f);
      }
}

TEST(ImageSample, BordersAndEmptyLevels) {
  Image one;
  ASSERT_TRUE(one.createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  one.setColor(0, 0, Color(255, 51, 0, 102));
  // With one pixel and clamping, each tap reads that same pixel. Its alpha of 102 shows that alpha
  // weighting divides the alpha out of the colour again: red must come back as 1, not 0.4.
  for (Bool alpha_weight : {false, true})
    for (const Vec4 &v : AllColorSamples(one, -0.5f, -0.5f, true, alpha_weight))
      EXPECT_TRUE(NearVec4(v, Color(255, 51, 0, 102).asVec4()));

  Image row;
  ASSERT_TRUE(row.createTry(4, 1, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  const Flt values[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  for (Int x = 0; x < 4; x++) row.setPixelF32(x, 0, values[x]);
  // Whole coordinates are pixel centres, so -0.5 lies midway between pixels -1 and 0. Wrapped, -1
  // is pixel 3: (1.0 + 0.2) / 2 = 0.6.
  EXPECT_FLOAT_EQ(row.pixelFLinear(-0.5f, 0, false), 0.6f);  // half pixel 3, half pixel 0
  EXPECT_FLOAT_EQ(row.colorFLinear(-0.5f, 0, false).x, 0.6f);
  EXPECT_FLOAT_EQ(row.pixelFLinear(-0.5f, 0, true), 0.2f);  // clamped: pixel 0 twice

  // An image that was never created has no pixels to read, so the samplers must return before they
  // touch its data. The tolerance 0 asks for zeros, not small values.
  Image empty;
  for (const Vec4 &v : AllColorSamples(empty, 0, 0, true, true)) EXPECT_TRUE(NearVec4(v, Vec4(0, 0, 0, 0), 0));
  for (Flt v : AllPixelSamples(empty, 0, 0, true)) EXPECT_EQ(v, 0);
  EXPECT_TRUE(NearVec4(empty.colorF3DSinc(0, 0, 0), Vec4(0, 0, 0, 0), 0));
  EXPECT_EQ(empty.pixelF3DCatmullRom(0, 0, 0), 0);

  // Positions far outside and NaN stay defined.
  for (Flt p : {1e20f, -1e20f, std::nanf("")}) {
    // A float beyond Int's range and NaN have no defined conversion to Int, so a position needs
    // limiting before it becomes a pixel index. The results are dropped: what counts is that the
    // calls return.
    row.colorFSincRadial(p, 0, false);
    row.pixelFCatmullRom(p, p, true);
  }
}

TEST(ImageSample, AlphaWeighting) {
  // An opaque red pixel beside a transparent black one keeps its colour.
  Image pair;
  ASSERT_TRUE(pair.createTry(2, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  pair.setColor(0, 0, Color(255, 0, 0, 255));
  pair.setColor(1, 0, Color(0, 0, 0, 0));
  // Both pixels weigh a half: red 0.5 divided by the summed alpha 0.5 gives 1, and the alpha stays
  // 0.5.
  EXPECT_TRUE(NearVec4(pair.colorFLinear(0.5f, 0, true, true), Vec4(1, 0, 0, 0.5f)));
  for (const Vec4 &v : AllColorSamples(pair, 0.5f, 0, true, true)) {
    EXPECT_NEAR(v.x, 1, 2e-6f);
    // Green and blue are 0 in both pixels, so whatever the weights they must be 0 without a
    // tolerance; only red passes through a division.
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
  }
  EXPECT_LT(pair.colorFLinear(0.5f, 0, true, false).x, 0.51f);  // without it the black bleeds in

  // All transparent: the plain colour, alpha 0.
  Image clear;
  ASSERT_TRUE(clear.createTry(3, 3, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  Fill(clear, Color(0, 0, 255, 0));
  // The summed alpha is 0 here and cannot be a divisor, so the blue must come from the sum kept
  // without alpha.
  for (const Vec4 &v : AllColorSamples(clear, 1.25f, 0.5f, true, true)) EXPECT_TRUE(NearVec4(v, Vec4(0, 0, 1, 0)));
}

TEST(ImageSample, AreaLinearExample) {
  Image row;
  ASSERT_TRUE(row.createTry(4, 1, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  const Byte red[4] = {0, 0, 255, 255};
  for (Int x = 0; x < 4; x++) row.setColor(x, 0, Color(red[x], 0, 0, 255));
  // 0.5 and 2.5 are mirrored about 1.5, the middle of the row, and the mirrored row swaps black
  // and red. The two results must therefore add up to 1: 2/28 + 26/28.
  EXPECT_NEAR(row.areaColorFLinear(Vec2(0.5f, 0), Vec2(2, 1), true, false).x, 2.0f / 28, 1e-6f);
  EXPECT_NEAR(row.areaColorFLinear(Vec2(2.5f, 0), Vec2(2, 1), true, false).x, 26.0f / 28, 1e-6f);
}

TEST(ImageSample, FilterTable) {
  // Number 9 mixes two filters: the radial sinc for points and the radial Catmull-Rom for areas,
  // with no halving shortcut. A change to the table's order or its handling of odd numbers shows
  // here.
  EXPECT_EQ(FilterSamplersOf(9).color, FilterSamplersOf(FILTER_SINC_RADIAL).color);
  EXPECT_EQ(FilterSamplersOf(9).area, FilterSamplersOf(FILTER_CATMULL_ROM_RADIAL).area);
  EXPECT_EQ(FilterSamplersOf(9).halving, HALVING_NONE);
  EXPECT_EQ(FilterSamplersOf(-1).color, FilterSamplersOf(FILTER_DEFAULT).color);
  EXPECT_EQ(FilterSamplersOf(FILTER_DEFAULT).halving, HALVING_KERNEL8);
  EXPECT_EQ(FilterSamplersOf(FILTER_LINEAR).halving, HALVING_AVERAGE);
  EXPECT_EQ(FilterSamplersOf(FILTER_NEAREST).halving, HALVING_PICK);
  // Null marks a sampler the filter does not have, so code that takes a pointer from the table
  // must test it before the call.
  EXPECT_EQ(FilterSamplersOf(FILTER_NEAREST).area, nullptr);
  EXPECT_EQ(FilterSamplersOf(FILTER_NO_SCALE).color, nullptr);
  // Volumes: Mitchell and the radial kernels use the tricubic Catmull-Rom and the separable sinc.
  EXPECT_EQ(FilterSamplersOf(FILTER_MITCHELL).color3D, FilterSamplersOf(FILTER_CATMULL_ROM).color3D);
  EXPECT_EQ(FilterSamplersOf(FILTER_CATMULL_ROM_RADIAL).pixel3D, FilterSamplersOf(FILTER_CATMULL_ROM).pixel3D);
  EXPECT_EQ(FilterSamplersOf(FILTER_DEFAULT).color3D, FilterSamplersOf(FILTER_SINC).color3D);

  Image image;
  ASSERT_TRUE(image.createTry(3, 2, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  // Each pixel holds x + 3y, so an expected value names the pixel that was read: 2 is (2, 0) and 3
  // is (0, 1).
  for (Int i = 0; i < 6; i++) image.setPixelF32(i % 3, i / 3, Flt(i));
  const FilterSamplers &nearest = FilterSamplersOf(FILTER_NEAREST);
  EXPECT_EQ(nearest.pixel(image, 1.5f, 0.49f, true), 2);  // rounded half away from zero
  EXPECT_EQ(nearest.color(image, -0.4f, 0.5f, true, false).x, 3);
  EXPECT_EQ(nearest.pixel(image, 3.0f, 0, true), 0);  // the rounded place only: outside reads 0
}

TEST(ImageSample, VolumeSamplers) {
  Image volume;
  ASSERT_TRUE(volume.createTry(3, 3, 4, IMAGE_F32, IMAGE_MODE_MEMORY));
  // Each slice holds its own z, so a sample reads back the z it was taken at, and x and y must not
  // matter.
  for (Int z = 0; z < 4; z++)
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 3; x++) volume.setPixelF3D(x, y, z, Flt(z));
  EXPECT_FLOAT_EQ(volume.pixelF3DLinear(1, 1, 1.25f), 1.25f);
  EXPECT_FLOAT_EQ(volume.colorF3DLinear(1, 1, 1.25f).x, 1.25f);
  EXPECT_FLOAT_EQ(volume.pixelF3DCatmullRom(1, 1, 1.5f), 1.5f);  // Catmull-Rom keeps a ramp
  EXPECT_FLOAT_EQ(volume.pixelF3DLinear(1, 1, -0.5f, false), 1.5f);  // slices 3 and 0
  EXPECT_NEAR(volume.colorF3DSinc(0, 2, 2).x, 2, 0.05f);
  Image constant;
  ASSERT_TRUE(constant.createTry(2, 3, 2, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  // One byte value for the whole buffer sets all channels of all slices alike. The volume is
  // smaller than the wider kernels, so their taps clamp or wrap more than once.
  std::memset(constant.data(), 0x80, constant.memUsage());
  Vec4 grey = Color(128, 128, 128, 128).asVec4();
  for (Bool clamp : {true, false}) {
    EXPECT_TRUE(NearVec4(constant.colorF3DLinear(0.3f, 1.9f, -0.2f, clamp), grey));
    EXPECT_TRUE(NearVec4(constant.colorF3DCatmullRom(0.3f, 1.9f, -0.2f, clamp), grey));
    EXPECT_TRUE(NearVec4(constant.colorF3DSinc(0.3f, 1.9f, -0.2f, clamp), grey));
  }
}

// The numbers of every sampler over a fixed picture, frozen.
TEST(ImageSample, PixelGridGivesThePerPositionValues) {
  // Positions on the weights' grid (64ths, as the terrain's heights sample) and off it, outside
  // the level and NaN; a float and a byte format; clamped and wrapped.
  const std::vector<Flt> xs = {0, 1.015625f, 17.34375f, 63.984375f, 65, -2.5f, 0.3f, 40.7f, 70.1f, std::nanf("")};
  // Neither list is sorted, so the grid routine cannot count on rising positions. With 61 rows,
  // 65, 64.015625 and 66.6 lie below the picture.
  const std::vector<Flt> ys = {65, 64.015625f, 31.5f, 2.046875f, 0, 12.34f, -1.1f, 66.6f};
  for (Int format : {IMAGE_F32, IMAGE_R8G8B8A8}) {
    Image image;
    ASSERT_TRUE(image.createTry(65, 61, 1, format, IMAGE_MODE_MEMORY));
    // The float picture gets values from -44.5 to 43.5, negative and beyond 1; the byte picture
    // gets n / 255, which a byte can hold.
    for (Int y = 0; y < 61; y++)
      for (Int x = 0; x < 65; x++) image.setPixelF(x, y, format == IMAGE_F32 ? Flt((x * 37 + y * 101) % 89) - 44.5f : Flt((x * 7 + y * 13) % 256) / 255);
    for (Bool clamp : {true, false}) {
      std::vector<Flt> out(xs.size() * ys.size());
      // The output has one row for each y: position (i, j) is at j x xs.size() + i, so the buffer
      // must hold the product of both counts.
      PixelGridSincRadial(image, out.data(), xs.data(), Int(xs.size()), ys.data(), Int(ys.size()), clamp);
      for (size_t j = 0; j < ys.size(); j++)
        for (size_t i = 0; i < xs.size(); i++) {
          const Flt expected = image.pixelFSincRadial(xs[i], ys[j], clamp), got = out[j * xs.size() + i];
          // NaNs may differ in their bits, so only being NaN is compared. Other values must match
          // bit for bit, which even tells -0 from 0.
          if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << format << " " << i << " " << j;
          else
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << format << " " << clamp << " " << xs[i] << " " << ys[j] << ": " << got << " " << expected;
        }
    }
  }
  Image empty;
  // Starts at 1 so that the written 0 can be told from an untouched output. It is a single float,
  // hence the counts of 1.
  Flt zero = 1;
  PixelGridSincRadial(empty, &zero, xs.data(), 1, ys.data(), 1, true);
  EXPECT_EQ(zero, 0);
}

TEST(ImageSample, GoldenChecksums) {
  Image image;
  ASSERT_TRUE(image.createTry(9, 7, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 7; y++)
    for (Int x = 0; x < 9; x++) image.setColor(x, y, Color(Byte(x * 29 + y * 7), Byte(x * y * 13), Byte(255 - y * 31), Byte((x * 53 + y * 97) % 256)));
  XNTest::BitChecksum colors, pixels;
  // The positions come from repeated float addition, and its rounding is part of the frozen
  // numbers. Computing them as start + i x step can shift them slightly and change the checksums.
  for (Bool clamp : {true, false})
    for (Bool alpha_weight : {false, true})
      for (Flt y = -1.3f; y < 8; y += 0.9f)
        for (Flt x = -1.1f; x < 10; x += 0.7f) {
          // The footprint grows with x from 0.17 to about 3.3, so the area kernels run both below
          // and above one pixel.
          for (const Vec4 &v : AllColorSamples(image, x, y, clamp, alpha_weight, Vec2(x * 0.3f + 0.5f, 2.25f))) {
            colors.add(v.x);
            colors.add(v.y);
            colors.add(v.z);
            colors.add(v.w);
          }
          // One-channel samplers know no alpha weighting; adding them in both passes would only
          // repeat the same values.
          if (!alpha_weight)
            for (Flt v : AllPixelSamples(image, x, y, clamp)) pixels.add(v);
        }
  EXPECT_EQ(colors.h, 11946105630877129276u) << "colour samplers";
  EXPECT_EQ(pixels.h, 15251476594351216240u) << "one-channel samplers";

  Image volume;
  ASSERT_TRUE(volume.createTry(4, 3, 5, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY));
  for (Int z = 0; z < 5; z++)
    for (Int y = 0; y < 3; y++)
      for (Int x = 0; x < 4; x++) volume.setColor3D(x, y, z, Color(Byte(x * 60 + z), Byte(y * 100), Byte(z * 50), Byte(255 - x * 20)));
  XNTest::BitChecksum volumes;
  for (Bool clamp : {true, false})
    for (Flt z = -0.7f; z < 5.5f; z += 1.3f)
      for (Flt y = -0.4f; y < 3.5f; y += 0.8f)
        for (Flt x = -0.9f; x < 4.5f; x += 0.6f) {
          for (const Vec4 &v : {volume.colorF3DLinear(x, y, z, clamp), volume.colorF3DCatmullRom(x, y, z, clamp), volume.colorF3DSinc(x, y, z, clamp)}) {
            // Only red and alpha of the volume colours enter the checksum, so a change in green or
            // blue alone passes here.
            volumes.add(v.x);
            volumes.add(v.w);
          }
          volumes.add(volume.pixelF3DLinear(x, y, z, clamp));
          volumes.add(volume.pixelF3DCatmullRom(x, y, z, clamp));
          volumes.add(volume.pixelF3DSinc(x, y, z, clamp));
        }
  EXPECT_EQ(volumes.h, 2192649687839425119u) << "volume samplers";

  XNTest::BitChecksum weights;
  // Runs past the sinc's radius 3 to include its zeros; the two cubics are added only inside their
  // radius 2.
  for (Flt d = 0; d < 3.2f; d += 0.05f) {
    weights.add(SincWindowed(d));
    weights.add(SincWindowedSq(d * d));
    if (d < 2) {
      weights.add(CatmullRomSq(d * d));
      weights.add(MitchellSq(d * d));
    }
  }
  EXPECT_EQ(weights.h, 15144733682614450405u) << "weights";
}
}  // namespace
