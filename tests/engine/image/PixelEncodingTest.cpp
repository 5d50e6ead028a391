/*
 * Checks how a colour packs into one raw integer per pixel format and how that integer unpacks
 * again. A table runs a single colour through both directions and then proves that no format
 * number was left out. A second test probes full-scale values and single bit fields where channels
 * are narrower or wider than 8 bits.
 */
#include "image/PixelEncoding.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/math/ColorTesting.h"
#include "image/ImageType.h"

using namespace XN;
using XNTest::SameColor;

namespace {
struct EncodingCase {
  Int type;
  UInt raw;      // ColorToRaw of (200, 100, 50, 150)
  // Kept apart from the input colour because packing loses bits: blue 50 in 5 bits is 50 >> 3 = 6,
  // which reads back as 6 << 3 = 48.
  Color decoded;  // RawToColor of that raw value
};

TEST(PixelEncoding, EveryFormat) {
  // Four different channel values, so swapped channels change the result.
  const Color c(200, 100, 50, 150);
  const Color none(0, 0, 0, 0), rgba(200, 100, 50, 150), rgb(200, 100, 50, 255), grey(200, 200, 200, 255);
  // Block-compressed types expect the same raw value as IMAGE_R8G8B8A8. Float, depth and
  // out-of-range types expect 0 and transparent black.
  const EncodingCase cases[] = {
      {IMAGE_NONE, 0, none},
      {IMAGE_B8G8R8A8, 0x96C86432, rgba},
      {IMAGE_R8G8B8A8, 0x963264C8, rgba},
      {IMAGE_R8G8B8, 0xFF3264C8, rgb},
      {IMAGE_R8G8, 0xFF0064C8, Color(200, 100, 0, 255)},
      {IMAGE_R8, 0xFF0000C8, Color(200, 0, 0, 255)},
      {IMAGE_A8, 0x96, Color(0, 0, 0, 150)},
      {IMAGE_L8, 0xC8, grey},
      {IMAGE_L8A8, 0x96C8, Color(200, 200, 200, 150)},
      {IMAGE_BC1, 0x963264C8, rgba},
      {IMAGE_BC2, 0x963264C8, rgba},
      {IMAGE_BC3, 0x963264C8, rgba},
      {IMAGE_I8, 0xC8, grey},
      {IMAGE_I16, 0xC800, grey},
      {IMAGE_I24, 0xC80000, grey},
      {IMAGE_I32, 0xC8000000, grey},
      {IMAGE_F16, 0, none},
      {IMAGE_F32, 0, none},
      {IMAGE_F16_2, 0, none},
      {IMAGE_F32_2, 0, none},
      {IMAGE_F16_3, 0, none},
      {IMAGE_F32_3, 0, none},
      {IMAGE_F16_4, 0, none},
      {IMAGE_F32_4, 0, none},
      {IMAGE_PVRTC2, 0x963264C8, rgba},
      {IMAGE_PVRTC4, 0x963264C8, rgba},
      {IMAGE_ETC1, 0x963264C8, rgba},
      {IMAGE_ETC2, 0x963264C8, rgba},
      {IMAGE_ETC2_A1, 0x963264C8, rgba},
      {IMAGE_ETC2_A8, 0x963264C8, rgba},
      {IMAGE_BC7, 0x963264C8, rgba},
      {31, 0, none},
      {IMAGE_B4G4R4X4, 0xFC63, Color(192, 96, 48, 255)},
      {IMAGE_B4G4R4A4, 0x9C63, Color(192, 96, 48, 144)},
      {IMAGE_B5G5R5X1, 0xE586, Color(200, 96, 48, 255)},
      {IMAGE_B5G5R5A1, 0xE586, Color(200, 96, 48, 255)},
      {IMAGE_B5G6R5, 0xCB26, Color(200, 100, 48, 255)},
      {IMAGE_B8G8R8, 0xFFC86432, rgb},
      {IMAGE_B8G8R8X8, 0xFFC86432, rgb},
      {IMAGE_R8G8B8X8, 0xFF3264C8, rgb},
      {IMAGE_R10G10B10A2, 0x8C964722, Color(200, 100, 50, 170)},
      {IMAGE_D16, 0, none},
      {IMAGE_D24X8, 0, none},
      {IMAGE_D24S8, 0, none},
      {IMAGE_D32, 0, none},
      {IMAGE_RAWZ, 0, none},
      {IMAGE_INTZ, 0, none},
      {IMAGE_DF24, 0, none},
      {IMAGE_NULL, 0, none},
      {IMAGE_ALL_TYPES, 0, none},
      {-1, 0, none},
  };
  std::set<Int> covered;
  for (const EncodingCase &e : cases) {
    SCOPED_TRACE(e.type);
    covered.insert(e.type);
    EXPECT_EQ(ColorToRaw(e.type, c), e.raw);
    // Decodes the table's raw value, not the encoder's result, so each direction is checked
    // independently.
    EXPECT_TRUE(SameColor(RawToColor(e.type, e.raw), e.decoded));
  }
  // A new type below IMAGE_ALL_TYPES fails here until it gets a row.
  for (Int type = 0; type < IMAGE_ALL_TYPES; type++) EXPECT_TRUE(covered.count(type)) << type;
}

TEST(PixelEncoding, NarrowAndWideChannels) {
  EXPECT_EQ(ColorToRaw(IMAGE_B5G6R5, Color(255, 255, 255, 0)), 0xFFFFu);
  EXPECT_TRUE(SameColor(RawToColor(IMAGE_B5G6R5, 0xFFFF), 248, 252, 248, 255));
  EXPECT_TRUE(SameColor(RawToColor(IMAGE_B4G4R4A4, 0xFFFF), 240, 240, 240, 240));  // shifted, not scaled

  UInt raw = ColorToRaw(IMAGE_R10G10B10A2, Color(255, 0, 128, 255));
  EXPECT_EQ(raw & 1023, 1023u);
  EXPECT_EQ(raw >> 10 & 1023, 0u);
  // 128 * 1023 / 255 is 513.5, rounded up.
  EXPECT_EQ(raw >> 20 & 1023, 514u);
  EXPECT_EQ(raw >> 30, 3u);
  EXPECT_TRUE(SameColor(RawToColor(IMAGE_R10G10B10A2, raw), 255, 0, 128, 255));
  // Two alpha bits spread over the full range: 0, 85, 170, 255.
  for (UInt alpha = 0; alpha < 4; alpha++) EXPECT_EQ(RawToColor(IMAGE_R10G10B10A2, alpha << 30).a, alpha * 85);

  // The value fills the high byte only; the low byte stays 0.
  EXPECT_EQ(ColorToRaw(IMAGE_I16, Color(255, 0, 0, 0)), 0xFF00u);
  EXPECT_TRUE(SameColor(RawToColor(IMAGE_I16, 0xFFFF), 255, 255, 255, 255));
  // Bit 15 is the alpha bit; clear here, so alpha is 0.
  EXPECT_TRUE(SameColor(RawToColor(IMAGE_B5G5R5A1, 0x7FFF), 248, 248, 248, 0));
}
}  // namespace
