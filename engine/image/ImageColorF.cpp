/*
 * Reads and writes single pixels as float colours or as one float, by a switch over the hardware
 * type. Each method finds the bytes with pixelAddress and returns zero or writes nothing when that
 * gives null; reads of compressed types branch off to compressedColor3D before that. Integer
 * channels are scaled so that their largest value means 1, while half and float channels are read
 * unscaled.
 */
#include <algorithm>
#include <cstring>

#include "image/ChannelRound.h"
#include "image/Image.h"
#include "image/PixelMemory.h"
#include "math/HalfConvert.h"
#include "math/HalfVec.h"
#include "math/Vec4.h"

namespace XN {
namespace {
constexpr Flt ByteUnit = Color::byteToUnit;  // n / 255 is read as n x (1 / 255)

Flt HalfAt(const Byte *p, Int index) { return F32From16(PixelLoad<Half>(p, index)); }
void StoreHalves(Byte *p, const Vec4 &c, Int count) {
  // All four components are converted, then the first count are copied, so count must be 1 to 4.
  // Copying bytes needs no alignment, which matters for pixels of 6 bytes.
  VecH4 h = HalfVec4(c);
  const Half halves[4] = {h.x, h.y, h.z, h.w};
  std::memcpy(p, halves, count * sizeof(Half));
}
void StoreFloats(Byte *p, const Vec4 &c, Int count) {
  const Flt floats[4] = {c.x, c.y, c.z, c.w};
  std::memcpy(p, floats, count * sizeof(Flt));
}
Vec4 Grey(Flt v) { return Vec4(v, v, v, 1); }
Flt Brightest(const Vec4 &c) { return std::max({c.x, c.y, c.z}); }
// setColorF3D and setPixelF3D shift the result into place without masking it, so it must stay
// within 0 to 1023 or it would spill into the neighbouring channel.
UInt Channel10(Flt v) { return ChannelRound(v * 1023, 1023); }
}  // namespace

// Colour channels that a type lacks read as 0 and a missing alpha as 1, so R8 gives (r, 0, 0, 1);
// grey types repeat their value in all three colours.
Vec4 Image::colorF3D(Int x, Int y, Int z) const {
  if (ImageTypeRow(hw_type_).compressed) return compressedColor3D(x, y, z).asVec4();
  const Byte *p = pixelAddress(x, y, z);
  if (!p) return Vec4(0, 0, 0, 0);
  switch (hw_type_) {
    case IMAGE_B8G8R8A8: return Vec4(p[2] * ByteUnit, p[1] * ByteUnit, p[0] * ByteUnit, p[3] * ByteUnit);
    case IMAGE_R8G8B8A8: return Vec4(p[0] * ByteUnit, p[1] * ByteUnit, p[2] * ByteUnit, p[3] * ByteUnit);
    case IMAGE_R8G8B8:
    case IMAGE_R8G8B8X8: return Vec4(p[0] * ByteUnit, p[1] * ByteUnit, p[2] * ByteUnit, 1);
    case IMAGE_B8G8R8:
    case IMAGE_B8G8R8X8: return Vec4(p[2] * ByteUnit, p[1] * ByteUnit, p[0] * ByteUnit, 1);
    case IMAGE_R8G8: return Vec4(p[0] * ByteUnit, p[1] * ByteUnit, 0, 1);
    case IMAGE_R8: return Vec4(p[0] * ByteUnit, 0, 0, 1);
    case IMAGE_A8: return Vec4(0, 0, 0, p[0] * ByteUnit);
    case IMAGE_L8:
    case IMAGE_I8: return Grey(p[0] * ByteUnit);
    case IMAGE_L8A8: return Vec4(p[0] * ByteUnit, p[0] * ByteUnit, p[0] * ByteUnit, p[1] * ByteUnit);
    case IMAGE_I16: return Grey(PixelLoad<UShort>(p) / 65535.0f);
    case IMAGE_I24: return Grey(Flt(PixelLoad24(p)) / 16777215.0f);
    // As a Flt the largest value, 4294967295, rounds up to 4294967296, so this factor turns it
    // into exactly 1.
    case IMAGE_I32: return Grey(Flt(PixelLoad<UInt>(p)) * (1.0f / 4294967296.0f));
    case IMAGE_F16: return Vec4(HalfAt(p, 0), 0, 0, 1);
    case IMAGE_F16_2: return Vec4(HalfAt(p, 0), HalfAt(p, 1), 0, 1);
    case IMAGE_F16_3: return Vec4(HalfAt(p, 0), HalfAt(p, 1), HalfAt(p, 2), 1);
    case IMAGE_F16_4: return Vec4(HalfAt(p, 0), HalfAt(p, 1), HalfAt(p, 2), HalfAt(p, 3));
    case IMAGE_F32: return Vec4(PixelLoad<Flt>(p, 0), 0, 0, 1);
    case IMAGE_F32_2: return Vec4(PixelLoad<Flt>(p, 0), PixelLoad<Flt>(p, 1), 0, 1);
    case IMAGE_F32_3: return Vec4(PixelLoad<Flt>(p, 0), PixelLoad<Flt>(p, 1), PixelLoad<Flt>(p, 2), 1);
    case IMAGE_F32_4: return PixelLoad<Vec4>(p);
    case IMAGE_R10G10B10A2: {
      UInt raw = PixelLoad<UInt>(p);
      // Red sits in the lowest 10 bits and alpha in the top 2, so alpha has just four steps: a
      // stored 2 reads as 2 / 3.
      return Vec4((raw & 1023) / 1023.0f, (raw >> 10 & 1023) / 1023.0f, (raw >> 20 & 1023) / 1023.0f, (raw >> 30) / 3.0f);
    }
    default: return Vec4(0, 0, 0, 0);
  }
}

void Image::setColorF3D(Int x, Int y, Int z, const Vec4 &c) {
  Byte *p = pixelAddress(x, y, z);
  if (!p) return;
  switch (hw_type_) {
    // Only alpha is written here; the fall through shares the three colour bytes with B8G8R8.
    case IMAGE_B8G8R8A8: p[3] = ChannelByte(c.w); [[fallthrough]];
    case IMAGE_B8G8R8:
      p[0] = ChannelByte(c.z);
      p[1] = ChannelByte(c.y);
      p[2] = ChannelByte(c.x);
      break;
    case IMAGE_B8G8R8X8:
      p[0] = ChannelByte(c.z);
      p[1] = ChannelByte(c.y);
      p[2] = ChannelByte(c.x);
      p[3] = 255;
      break;
    // The cases run from the last channel down to the first, so each type enters at its own
    // highest channel and falls through the rest.
    case IMAGE_R8G8B8A8: p[3] = ChannelByte(c.w); [[fallthrough]];
    case IMAGE_R8G8B8: p[2] = ChannelByte(c.z); [[fallthrough]];
    case IMAGE_R8G8: p[1] = ChannelByte(c.y); [[fallthrough]];
    case IMAGE_R8:
    case IMAGE_I8: p[0] = ChannelByte(c.x); break;
    case IMAGE_R8G8B8X8:
      p[0] = ChannelByte(c.x);
      p[1] = ChannelByte(c.y);
      p[2] = ChannelByte(c.z);
      p[3] = 255;
      break;
    case IMAGE_A8: p[0] = ChannelByte(c.w); break;
    // Grey is the largest channel, not a weighted mean: (0.2, 0.6, 0.4) is stored as 0.6.
    case IMAGE_L8: p[0] = ChannelByte(Brightest(c)); break;
    case IMAGE_L8A8:
      p[0] = ChannelByte(Brightest(c));
      p[1] = ChannelByte(c.w);
      break;
    case IMAGE_I16: PixelStore(p, 0, UShort(ChannelRound(c.x * 65535, 65535))); break;
    case IMAGE_I24: PixelStore24(p, ChannelRound(c.x * 16777215, 16777215)); break;
    case IMAGE_I32: PixelStore(p, 0, ChannelUInt(c.x)); break;
    case IMAGE_F16: StoreHalves(p, c, 1); break;
    case IMAGE_F16_2: StoreHalves(p, c, 2); break;
    case IMAGE_F16_3: StoreHalves(p, c, 3); break;
    case IMAGE_F16_4: StoreHalves(p, c, 4); break;
    case IMAGE_F32: StoreFloats(p, c, 1); break;
    case IMAGE_F32_2: StoreFloats(p, c, 2); break;
    case IMAGE_F32_3: StoreFloats(p, c, 3); break;
    case IMAGE_F32_4: StoreFloats(p, c, 4); break;
    case IMAGE_R10G10B10A2:
      PixelStore(p, 0, Channel10(c.x) | Channel10(c.y) << 10 | Channel10(c.z) << 20 | ChannelRound(c.w * 3, 3) << 30);
      break;
    default: break;
  }
}

// The single value is red for colour types, hence byte 2 in the BGR layouts. A8 returns its alpha
// here, although colorF3D reports red as 0 for it.
Flt Image::pixelF3D(Int x, Int y, Int z) const {
  if (ImageTypeRow(hw_type_).compressed) return compressedColor3D(x, y, z).r * ByteUnit;
  const Byte *p = pixelAddress(x, y, z);
  if (!p) return 0;
  switch (hw_type_) {
    case IMAGE_B8G8R8A8:
    case IMAGE_B8G8R8:
    case IMAGE_B8G8R8X8: return p[2] * ByteUnit;
    case IMAGE_R8G8B8A8:
    case IMAGE_R8G8B8:
    case IMAGE_R8G8B8X8:
    case IMAGE_R8G8:
    case IMAGE_R8:
    case IMAGE_A8:
    case IMAGE_L8:
    case IMAGE_L8A8:
    case IMAGE_I8: return p[0] * ByteUnit;
    case IMAGE_I16: return PixelLoad<UShort>(p) / 65535.0f;
    case IMAGE_I24: return Flt(PixelLoad24(p) / 16777215.0);
    // Divided in double because 4294967295 has no exact Flt form; only the result is rounded to
    // Flt.
    case IMAGE_I32: return Flt(PixelLoad<UInt>(p) / 4294967295.0);
    case IMAGE_F16:
    case IMAGE_F16_2:
    case IMAGE_F16_3:
    case IMAGE_F16_4: return HalfAt(p, 0);
    case IMAGE_F32:
    case IMAGE_F32_2:
    case IMAGE_F32_3:
    case IMAGE_F32_4: return PixelLoad<Flt>(p);
    case IMAGE_B4G4R4X4:
    // Red is the low half of the second byte; the mask drops the upper half, so the X4 and A4
    // types can share the case.
    case IMAGE_B4G4R4A4: return (p[1] & 15) / 15.0f;
    case IMAGE_B5G5R5X1:
    // Red is bits 10 to 14. The mask removes the top bit: 0xFC00 shifts to 63 and is cut to 31,
    // which reads as 1.
    case IMAGE_B5G5R5A1: return (PixelLoad<UShort>(p) >> 10 & 31) / 31.0f;
    // Red is the top five bits, so nothing is left above it to mask.
    case IMAGE_B5G6R5: return (PixelLoad<UShort>(p) >> 11) / 31.0f;
    case IMAGE_R10G10B10A2: return (PixelLoad<UInt>(p) & 1023) / 1023.0f;
    default: return 0;
  }
}

void Image::setPixelF3D(Int x, Int y, Int z, Flt value) {
  Byte *p = pixelAddress(x, y, z);
  if (!p) return;
  Byte byte = ChannelByte(value);
  switch (hw_type_) {
    case IMAGE_B8G8R8A8:
    case IMAGE_R8G8B8A8:
    case IMAGE_B8G8R8X8:
    case IMAGE_R8G8B8X8: p[3] = byte; [[fallthrough]];
    case IMAGE_R8G8B8:
    case IMAGE_B8G8R8: p[2] = byte; [[fallthrough]];
    case IMAGE_R8G8: p[1] = byte; [[fallthrough]];
    case IMAGE_R8:
    case IMAGE_A8:
    case IMAGE_L8:
    case IMAGE_I8: p[0] = byte; break;
    case IMAGE_I16:
    case IMAGE_I24:
    case IMAGE_I32:
    case IMAGE_F16:
    case IMAGE_F16_2:
    case IMAGE_F16_3:
    case IMAGE_F16_4:
    case IMAGE_F32:
    case IMAGE_F32_2:
    case IMAGE_F32_3:
    // The value goes into all four components, so setColorF3D finds it in whichever channels the
    // type stores.
    case IMAGE_F32_4: setColorF3D(x, y, z, Vec4(value, value, value, value)); break;
    case IMAGE_R10G10B10A2: {
      UInt channel = Channel10(value);
      // Alpha gets its full 3 whatever the value is. It is unsigned because 3 << 30 does not fit a
      // signed 32-bit integer.
      PixelStore(p, 0, channel | channel << 10 | channel << 20 | 3u << 30);
      break;
    }
    default: break;
  }
}
}  // namespace XN
