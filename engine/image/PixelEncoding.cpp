/*
 * Turns a colour into the raw bits of one pixel and back, through a table of function pairs
 * indexed by image type. The table is built at compile time and is constant afterwards; both
 * public calls find their pair through CodecOf. In a raw value the first byte of the pixel is the
 * lowest one. A type without its own pair encodes to 0 and decodes to transparent black.
 */
#include "image/PixelEncoding.h"

#include <algorithm>
#include <array>

#include "image/ImageType.h"

namespace XN {
namespace {
// Each argument must fit 8 bits, or it would spill into the next byte; Bytes(1, 2, 3, 4) is
// 0x04030201.
constexpr UInt Bytes(UInt b0, UInt b1, UInt b2, UInt b3) { return b0 | b1 << 8 | b2 << 16 | b3 << 24; }
// The low 8 bits of each expression.
constexpr Color Channels(UInt r, UInt g, UInt b, UInt a) { return Color(Byte(r), Byte(g), Byte(b), Byte(a)); }
constexpr UInt BrightestByte(const Color &c) { return std::max({c.r, c.g, c.b}); }
// A channel of 0..255 in the range 0..max, rounded.
constexpr UInt Narrow(UInt c, UInt max) { return (c * max + 127) / 255; }

struct PixelCodec {
  UInt (*encode)(const Color &c);
  Color (*decode)(UInt raw);
};

constexpr PixelCodec RGBA = {[](const Color &c) { return Bytes(c.r, c.g, c.b, c.a); },
                             [](UInt raw) { return Channels(raw, raw >> 8, raw >> 16, raw >> 24); }};

constexpr std::array<PixelCodec, IMAGE_ALL_TYPES> PixelCodecs = [] {
  std::array<PixelCodec, IMAGE_ALL_TYPES> t{};
  // A value-initialized pair holds null pointers, so every slot gets a callable fallback before
  // the formats replace theirs.
  for (PixelCodec &codec : t) codec = {[](const Color &) { return 0u; }, [](UInt) { return Color(0, 0, 0, 0); }};
  t[IMAGE_B8G8R8A8] = {[](const Color &c) { return Bytes(c.b, c.g, c.r, c.a); },
                       [](UInt raw) { return Channels(raw >> 16, raw >> 8, raw, raw >> 24); }};
  t[IMAGE_R8G8B8A8] = RGBA;
  // For these block formats raw is one plain RGBA colour, not a piece of an encoded block.
  for (Int type : {IMAGE_BC1, IMAGE_BC2, IMAGE_BC3, IMAGE_BC7, IMAGE_PVRTC2, IMAGE_PVRTC4, IMAGE_ETC1, IMAGE_ETC2, IMAGE_ETC2_A1, IMAGE_ETC2_A8})
    t[type] = RGBA;
  t[IMAGE_R8G8B8] = t[IMAGE_R8G8B8X8] = {[](const Color &c) { return Bytes(c.r, c.g, c.b, 255); },
                                         [](UInt raw) { return Channels(raw, raw >> 8, raw >> 16, 255); }};
  t[IMAGE_B8G8R8] = t[IMAGE_B8G8R8X8] = {[](const Color &c) { return Bytes(c.b, c.g, c.r, 255); },
                                         [](UInt raw) { return Channels(raw >> 16, raw >> 8, raw, 255); }};
  t[IMAGE_R8G8] = {[](const Color &c) { return Bytes(c.r, c.g, 0, 255); }, [](UInt raw) { return Channels(raw, raw >> 8, 0, 255); }};
  t[IMAGE_R8] = {[](const Color &c) { return Bytes(c.r, 0, 0, 255); }, [](UInt raw) { return Channels(raw, 0, 0, 255); }};
  t[IMAGE_A8] = {[](const Color &c) { return UInt(c.a); }, [](UInt raw) { return Channels(0, 0, 0, raw); }};
  t[IMAGE_L8] = {[](const Color &c) { return BrightestByte(c); }, [](UInt raw) { return Channels(raw, raw, raw, 255); }};
  // Must come after the L8 entry, whose decoder it copies. Unlike L8 it stores red alone, not the
  // brightest channel.
  t[IMAGE_I8] = {[](const Color &c) { return UInt(c.r); }, t[IMAGE_L8].decode};
  t[IMAGE_L8A8] = {[](const Color &c) { return Bytes(BrightestByte(c), c.a, 0, 0); }, [](UInt raw) { return Channels(raw, raw, raw, raw >> 8); }};
  // Red fills the top byte and the rest stays 0, so 255 is stored as 0xFF00, not 0xFFFF.
  t[IMAGE_I16] = {[](const Color &c) { return UInt(c.r) << 8; }, [](UInt raw) { return Channels(raw >> 8, raw >> 8, raw >> 8, 255); }};
  t[IMAGE_I24] = {[](const Color &c) { return UInt(c.r) << 16; }, [](UInt raw) { return Channels(raw >> 16, raw >> 16, raw >> 16, 255); }};
  t[IMAGE_I32] = {[](const Color &c) { return UInt(c.r) << 24; }, [](UInt raw) { return Channels(raw >> 24, raw >> 24, raw >> 24, 255); }};
  // Low bits are cut off, not rounded, and decoding leaves them 0: 255 is stored as 15 and comes
  // back as 240.
  t[IMAGE_B4G4R4X4] = {[](const Color &c) { return UInt(c.b >> 4) | UInt(c.g >> 4) << 4 | UInt(c.r >> 4) << 8 | 0xF000u; },
                       [](UInt raw) { return Channels((raw >> 8) << 4, raw & 0xF0, raw << 4, 255); }};
  t[IMAGE_B4G4R4A4] = {[](const Color &c) { return UInt(c.b >> 4) | UInt(c.g >> 4) << 4 | UInt(c.r >> 4) << 8 | UInt(c.a >> 4) << 12; },
                       [](UInt raw) { return Channels((raw >> 8) << 4, raw & 0xF0, raw << 4, (raw >> 12) << 4); }};
  t[IMAGE_B5G5R5X1] = {[](const Color &c) { return UInt(c.b >> 3) | UInt(c.g >> 3) << 5 | UInt(c.r >> 3) << 10 | 0x8000u; },
                       [](UInt raw) { return Channels((raw >> 10) << 3, (raw >> 5) << 3, raw << 3, 255); }};
  // Alpha keeps its top bit only: 127 comes back as 0, 128 as 255.
  t[IMAGE_B5G5R5A1] = {[](const Color &c) { return UInt(c.b >> 3) | UInt(c.g >> 3) << 5 | UInt(c.r >> 3) << 10 | UInt(c.a >> 7) << 15; },
                       [](UInt raw) { return Channels((raw >> 10) << 3, (raw >> 5) << 3, raw << 3, raw & 0x8000 ? 255 : 0); }};
  t[IMAGE_B5G6R5] = {[](const Color &c) { return UInt(c.b >> 3) | UInt(c.g >> 2) << 5 | UInt(c.r >> 3) << 11; },
                     [](UInt raw) { return Channels((raw >> 11) << 3, (raw >> 5) << 2, raw << 3, 255); }};
  // Narrow rounds to the nearest step: red 200 is stored as 802 and decodes as 802 >> 2 = 200,
  // while alpha 128 is stored as 2 and decodes as 170.
  t[IMAGE_R10G10B10A2] = {
      [](const Color &c) { return Narrow(c.r, 1023) | Narrow(c.g, 1023) << 10 | Narrow(c.b, 1023) << 20 | Narrow(c.a, 3) << 30; },
      [](UInt raw) { return Channels(raw >> 2, raw >> 12, raw >> 22, (raw >> 30) * 255 / 3); }};
  return t;
}();

// As unsigned, a negative type becomes huge, so one comparison catches both ends of the range.
const PixelCodec &CodecOf(Int type) { return PixelCodecs[UInt(type) < IMAGE_ALL_TYPES ? type : IMAGE_NONE]; }
}  // namespace

// Bits above a narrow pixel may be set: red 200 in R8 gives 0xFF0000C8, of which only the low byte
// is the pixel.
UInt ColorToRaw(Int type, const Color &c) { return CodecOf(type).encode(c); }
Color RawToColor(Int type, UInt raw) { return CodecOf(type).decode(raw); }
}  // namespace XN
