/*
 * Sizes the mip levels of an image from a constant table with one row per pixel format, and maps
 * formats to Direct3D codes and back. Level sides come first, shifted down from the base side and
 * then rounded to whole blocks; rows follow from the height, the pitch from the width, and a face
 * is their product, so a change in the rounding moves the byte counts too. The table is indexed by
 * the enum's value, so its rows must stay in enum order. Nothing here keeps state between calls.
 */
#include "image/ImageType.h"

#include <algorithm>

#include "image/FourCC.h"
#include "memory/Memory.h"

namespace XN {
namespace {
Bool IsPVRTC(Int type) { return type == IMAGE_PVRTC2 || type == IMAGE_PVRTC4; }

// The side of a PVRTC image: the smallest power of two covering both sides, at most 2^30.
Int PVRTCBase(Int w, Int h) {
  Int m = std::max(w, h);
  // The limit comes before the rounding because the next power of two, 2^31, does not fit a signed
  // Int. A negative side becomes 0 first, as the cast to UInt would turn it into a huge number.
  return m > (1 << 30) ? 1 << 30 : CeilPow2(UInt(std::max(m, 0)));
}

// max(1, base >> mip), the mip level limited to 0..31.
Int LevelSide(Int base, Int mip) { return std::max(1, base >> std::clamp(mip, 0, 31)); }
}  // namespace

// clang-format off
// Declared with its row count in the header: a missing or extra row does not compile.
const ImageTypeInfo ImageTypeInfos[] = {
  // name             cmp hp  B  bits  r   g   b   a   d   s  ch  format
  {u"None",           0, 0,  0,   0,  0,  0,  0,  0,  0, 0, 0, 0},
  {u"B8G8R8A8",       0, 0,  4,  32,  8,  8,  8,  8,  0, 0, 4, 21},
  {u"R8G8B8A8",       0, 0,  4,  32,  8,  8,  8,  8,  0, 0, 4, 32},
  {u"R8G8B8",         0, 0,  3,  24,  8,  8,  8,  0,  0, 0, 3, 0},
  {u"R8G8",           0, 0,  2,  16,  8,  8,  0,  0,  0, 0, 2, 0},
  {u"R8",             0, 0,  1,   8,  8,  0,  0,  0,  0, 0, 1, 0},
  {u"A8",             0, 0,  1,   8,  0,  0,  0,  8,  0, 0, 1, 28},
  {u"L8",             0, 0,  1,   8,  0,  0,  0,  0,  0, 0, 1, 50},
  {u"L8A8",           0, 0,  2,  16,  0,  0,  0,  8,  0, 0, 2, 51},
  {u"BC1",            1, 0,  0,   4,  5,  6,  5,  1,  0, 0, 4, FourCC('D', 'X', 'T', '1')},
  {u"BC2",            1, 0,  1,   8,  5,  6,  5,  4,  0, 0, 4, FourCC('D', 'X', 'T', '3')},
  {u"BC3",            1, 0,  1,   8,  5,  6,  5,  8,  0, 0, 4, FourCC('D', 'X', 'T', '5')},
  {u"I8",             0, 0,  1,   8,  8,  0,  0,  0,  0, 0, 1, 0},
  {u"I16",            0, 1,  2,  16, 16,  0,  0,  0,  0, 0, 1, 81},
  {u"I24",            0, 1,  3,  24, 24,  0,  0,  0,  0, 0, 1, 0},
  {u"I32",            0, 1,  4,  32, 32,  0,  0,  0,  0, 0, 1, 0},
  {u"F16",            0, 1,  2,  16, 16,  0,  0,  0,  0, 0, 1, 111},
  {u"F32",            0, 1,  4,  32, 32,  0,  0,  0,  0, 0, 1, 114},
  {u"F16_2",          0, 1,  4,  32, 16, 16,  0,  0,  0, 0, 2, 112},
  {u"F32_2",          0, 1,  8,  64, 32, 32,  0,  0,  0, 0, 2, 115},
  {u"F16_3",          0, 1,  6,  48, 16, 16, 16,  0,  0, 0, 3, 0},
  {u"F32_3",          0, 1, 12,  96, 32, 32, 32,  0,  0, 0, 3, 0},
  {u"F16_4",          0, 1,  8,  64, 16, 16, 16, 16,  0, 0, 4, 113},
  {u"F32_4",          0, 1, 16, 128, 32, 32, 32, 32,  0, 0, 4, 116},
  {u"PVRTC2",         1, 0,  0,   2,  8,  8,  8,  8,  0, 0, 4, 0},
  {u"PVRTC4",         1, 0,  0,   4,  8,  8,  8,  8,  0, 0, 4, 0},
  {u"ETC1",           1, 0,  0,   4,  8,  8,  8,  0,  0, 0, 3, 0},
  {u"ETC2",           1, 0,  0,   4,  8,  8,  8,  0,  0, 0, 3, 0},
  {u"ETC2_A1",        1, 0,  0,   4,  8,  8,  8,  1,  0, 0, 4, 0},
  {u"ETC2_A8",        1, 0,  1,   8,  8,  8,  8,  8,  0, 0, 4, 0},
  {u"BC7",            1, 0,  1,   8,  7,  7,  7,  8,  0, 0, 4, 0},
  {nullptr,           0, 0,  0,   0,  0,  0,  0,  0,  0, 0, 0, 0},
  {u"B4G4R4X4",       0, 0,  2,  16,  4,  4,  4,  0,  0, 0, 3, 30},
  {u"B4G4R4A4",       0, 0,  2,  16,  4,  4,  4,  4,  0, 0, 4, 26},
  {u"B5G5R5X1",       0, 0,  2,  16,  5,  5,  5,  0,  0, 0, 3, 24},
  {u"B5G5R5A1",       0, 0,  2,  16,  5,  5,  5,  1,  0, 0, 4, 25},
  {u"B5G6R5",         0, 0,  2,  16,  5,  6,  5,  0,  0, 0, 3, 23},
  {u"B8G8R8",         0, 0,  3,  24,  8,  8,  8,  0,  0, 0, 3, 20},
  {u"B8G8R8X8",       0, 0,  4,  32,  8,  8,  8,  0,  0, 0, 3, 22},
  {u"R8G8B8X8",       0, 0,  4,  32,  8,  8,  8,  0,  0, 0, 3, 33},
  {u"R10G10B10A2",    0, 1,  4,  32, 10, 10, 10,  2,  0, 0, 4, 31},
  {u"D16",            0, 1,  2,  16,  0,  0,  0,  0, 16, 0, 1, 80},
  {u"D24X8",          0, 1,  4,  32,  0,  0,  0,  0, 24, 0, 1, 77},
  {u"D24S8",          0, 1,  4,  32,  0,  0,  0,  0, 24, 8, 2, 75},
  {u"D32",            0, 1,  4,  32,  0,  0,  0,  0, 32, 0, 1, 71},
  {u"RAWZ",           0, 1,  4,  32,  0,  0,  0,  0, 24, 8, 2, FourCC('R', 'A', 'W', 'Z')},
  {u"INTZ",           0, 1,  4,  32,  0,  0,  0,  0, 24, 8, 2, FourCC('I', 'N', 'T', 'Z')},
  {u"DF24",           0, 1,  4,  32,  0,  0,  0,  0, 24, 0, 1, FourCC('D', 'F', '2', '4')},
  {u"NULL",           0, 0,  0,   0,  0,  0,  0,  0,  0, 0, 0, FourCC('N', 'U', 'L', 'L')},
};
// clang-format on
static_assert(Elms(ImageTypeInfos) == IMAGE_ALL_TYPES);

// The cast turns a negative type into a large unsigned number, so one comparison refuses both ends
// of the range.
const ImageTypeInfo &ImageTypeRow(Int type) { return ImageTypeInfos[UInt(type) < IMAGE_ALL_TYPES ? type : IMAGE_NONE]; }

Int ImageWidthOfMip(Int w, Int h, Int mip, Int type) {
  // The shift works on the unrounded side and the block rounding comes last: a BC1 image 9 wide
  // stores 12 pixels at level 0 and 4 at level 1 (9 >> 1 = 4), where shifting the rounded 12 would
  // give 6, then 8.
  Int x = LevelSide(IsPVRTC(type) ? PVRTCBase(w, h) : w, mip);
  if (type == IMAGE_PVRTC2) return std::max(16, Align8(x));
  if (type == IMAGE_PVRTC4) return std::max(8, Align4(x));
  return ImageTypeRow(type).compressed ? Align4(x) : x;
}

Int ImageHeightOfMip(Int w, Int h, Int mip, Int type) {
  Int y = LevelSide(IsPVRTC(type) ? PVRTCBase(w, h) : h, mip);
  // Both PVRTC formats share this minimum, so small PVRTC2 levels are not square: a 100 x 30 image
  // has base 128, and its level 4 (side 8) is stored as 16 x 8.
  if (IsPVRTC(type)) return std::max(8, Align4(y));
  return ImageTypeRow(type).compressed ? Align4(y) : y;
}

Int ImageRowsOfMip(Int w, Int h, Int mip, Int type) {
  Int height = ImageHeightOfMip(w, h, mip, type);
  // The division is exact, since compressed heights are already multiples of 4.
  return ImageTypeRow(type).compressed ? height / 4 : height;
}

Long ImagePitch(Int w, Int h, Int mip, Int type) {
  const ImageTypeInfo &row = ImageTypeRow(type);
  Long width = ImageWidthOfMip(w, h, mip, type);
  // A block row covers four pixel rows, so its bytes are width * 4 * bitPP / 8. bytePP would not
  // do, being 0 for the 4-bit formats. BC1 at 10 wide: 12 * 4 / 2 = 24 bytes, three blocks of 8.
  // The width is a Long so that the product is formed in 64 bits.
  return row.compressed ? width * row.bitPP / 2 : width * row.bytePP;
}

Long ImageFaceSize(Int w, Int h, Int mip, Int type) { return ImagePitch(w, h, mip, type) * ImageRowsOfMip(w, h, mip, type); }

Int TotalMipMaps(Int w, Int h, Int d, Int type) {
  if (IsPVRTC(type)) {
    // Rounding each side alone gives the same maximum as rounding the larger one; the depth stays
    // as it is. A 100 x 30 image gets 8 levels (from 128) instead of 7.
    w = PVRTCBase(w, 0);
    h = PVRTCBase(h, 0);
  }
  Int m = std::max({w, h, d}), levels = 0;
  for (; m >= 1; m >>= 1) levels++;
  return levels;
}

UInt ImageTypeToD3D(Int type) { return ImageTypeRow(type).format; }

IMAGE_TYPE ImageTypeFromD3D(UInt code) {
  // Many rows hold 0, so a format without a code does not survive the round trip: R8G8B8 gives 0,
  // which comes back as IMAGE_NONE.
  if (code)
    for (Int i = 0; i < IMAGE_ALL_TYPES; i++)
      if (ImageTypeInfos[i].format == code) return IMAGE_TYPE(i);
  return IMAGE_NONE;
}
}  // namespace XN
