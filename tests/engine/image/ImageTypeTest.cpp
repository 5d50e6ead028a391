/*
 * Pins the arithmetic and tables behind the image types: the dimensions, rows and pitch of a mip
 * level, the length of a mip chain, and the mapping to and from Direct3D codes. These are plain
 * functions over a table, so no device is needed.
 */
#include "image/ImageType.h"

#include <gtest/gtest.h>

#include <string>

using namespace XN;

namespace {
// The first line is the input, the rest the expected result. Width and height are padded to whole
// blocks, while rows counts rows of blocks for compressed types: 5 x 3 in BC1 pads to 8 x 4, which
// is one row of two 8-byte blocks, pitch 16.
struct LevelCase {
  Int w, h, mip, type;
  Int width, height, rows;
  Long pitch;
};

TEST(ImageType, LevelSizes) {
  const LevelCase cases[] = {
      {5, 3, 0, IMAGE_BC1, 8, 4, 1, 16},          // whole blocks, 8 bytes a block
      {5, 3, 0, IMAGE_BC3, 8, 4, 1, 32},          // 16 bytes a block
      {100, 30, 0, IMAGE_PVRTC2, 128, 128, 32, 128},  // square power of two
      {100, 30, 5, IMAGE_PVRTC2, 16, 8, 2, 16},   // at least 16 x 8
      {100, 30, 6, IMAGE_PVRTC4, 8, 8, 2, 16},    // at least 8 x 8
      {4, 4, 5, IMAGE_R8, 1, 1, 1, 1},            // past the chain: one pixel
      {3, 7, 0, IMAGE_F32_4, 3, 7, 7, 48},
      {5, 3, 0, IMAGE_R8G8B8, 5, 3, 3, 15},       // packed rows
      {16, 4, 3, IMAGE_B8G8R8A8, 2, 1, 1, 8},
      {7, 9, 1, IMAGE_BC7, 4, 4, 1, 16},
      {9, 9, -1, IMAGE_L8, 9, 9, 9, 9},           // levels below 0 count as 0
      {1 << 30, 8, 40, IMAGE_R8, 1, 1, 1, 1},     // levels past 31 count as 31
  };
  for (const LevelCase &c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " level " + std::to_string(c.mip) + " type " + std::to_string(c.type));
    EXPECT_EQ(ImageWidthOfMip(c.w, c.h, c.mip, c.type), c.width);
    EXPECT_EQ(ImageHeightOfMip(c.w, c.h, c.mip, c.type), c.height);
    EXPECT_EQ(ImageRowsOfMip(c.w, c.h, c.mip, c.type), c.rows);
    EXPECT_EQ(ImagePitch(c.w, c.h, c.mip, c.type), c.pitch);
    EXPECT_EQ(ImageFaceSize(c.w, c.h, c.mip, c.type), c.pitch * c.rows);
  }
}

TEST(ImageType, FaceSizesAreSixtyFourBit) {
  // 32768 * 32768 texels of 16 bytes make 2^34 bytes, which a 32-bit product would turn into 0.
  EXPECT_EQ(ImageFaceSize(32768, 32768, 0, IMAGE_F32_4), 17179869184);
  EXPECT_EQ(ImagePitch(1 << 30, 1, 0, IMAGE_F32_4), Long(1) << 34);
}

// The largest dimension, depth included, decides: 4 x 4 x 64 has 7 levels. PVRTC first grows 100
// to 128 and so gets 8 where R8 gets 7; sizes without a positive dimension have none.
TEST(ImageType, TotalMipMaps) {
  struct Case {
    Int w, h, d, type, levels;
  } cases[] = {
      {256, 64, 1, IMAGE_B8G8R8A8, 9}, {1, 1, 1, IMAGE_BC1, 1},    {1, 1, 1, IMAGE_R8, 1},       {0, 0, 0, IMAGE_R8, 0},
      {100, 30, 1, IMAGE_PVRTC4, 8},   {100, 30, 1, IMAGE_R8, 7},  {4, 4, 64, IMAGE_R8, 7},      {-5, -1, 0, IMAGE_R8, 0},
      {1 << 30, 1, 1, IMAGE_R8, 31},   {100, 60, 1, IMAGE_BC1, 7},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TotalMipMaps(c.w, c.h, c.d, c.type), c.levels) << c.w << "x" << c.h << "x" << c.d << " type " << c.type;
}

TEST(ImageType, Direct3DCodes) {
  EXPECT_EQ(ImageTypeToD3D(IMAGE_B8G8R8A8), 21u);
  EXPECT_EQ(ImageTypeToD3D(IMAGE_BC1), 0x31545844u);  // "DXT1"
  EXPECT_EQ(ImageTypeToD3D(IMAGE_NULL), 0x4C4C554Eu);  // "NULL"
  EXPECT_EQ(ImageTypeToD3D(IMAGE_R8G8B8), 0u);
  for (Int type : {49, -1, 31, 1000}) EXPECT_EQ(ImageTypeToD3D(type), 0u) << type;
  EXPECT_EQ(ImageTypeFromD3D(21), IMAGE_B8G8R8A8);
  // Four-character codes keep the first letter in the lowest byte: 0x49, 0x4E, 0x54, 0x5A spell
  // INTZ.
  EXPECT_EQ(ImageTypeFromD3D(0x5A544E49u), IMAGE_INTZ);
  EXPECT_EQ(ImageTypeFromD3D(0), IMAGE_NONE);
  EXPECT_EQ(ImageTypeFromD3D(12345), IMAGE_NONE);
  // Every non-zero code names exactly its own row.
  for (Int type = 0; type < IMAGE_ALL_TYPES; type++)
    if (UInt code = ImageTypeToD3D(type)) {
      // Types with code 0 are skipped, since 0 maps back to IMAGE_NONE whichever type it came
      // from.
      EXPECT_EQ(ImageTypeFromD3D(code), type);
    }
}

TEST(ImageType, RowsAreConsistent) {
  EXPECT_EQ(ImageTypeInfos[31].name, nullptr);
  EXPECT_EQ(std::u16string(ImageTypeInfos[IMAGE_R10G10B10A2].name), u"R10G10B10A2");
  for (Int type = 0; type < IMAGE_ALL_TYPES; type++) {
    const ImageTypeInfo &row = ImageTypeInfos[type];
    SCOPED_TRACE(type);
    // The division rounds down, so a type of 4 bits per pixel has a bytePP of 0.
    EXPECT_EQ(row.bytePP, row.bitPP / 8);
    if (!row.compressed && !row.d) {
      EXPECT_LE(row.r + row.g + row.b + row.a, row.bitPP);
    }
  }
  // Comparing addresses shows that an index outside the table yields the IMAGE_NONE row itself.
  EXPECT_EQ(&ImageTypeRow(IMAGE_ALL_TYPES), &ImageTypeInfos[IMAGE_NONE]);
  EXPECT_EQ(&ImageTypeRow(-3), &ImageTypeInfos[IMAGE_NONE]);
}
}  // namespace
