/*
 * Checks BMP reading and writing against files assembled byte by byte, so the importer is not
 * judged only by what the exporter produces. HandBmp builds a file from its header fields and raw
 * rows, ImportBytes feeds it to an Image, and ExportBytes returns what an Image writes. Rows are
 * stored bottom first and padded to four bytes, with blue before green and red, and the tests
 * choose pixel values that expose a mistake in any of these.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "math/Rounding.h"
#include "math/Vec2.h"
#include "memory/Memory.h"

using namespace XN;

namespace {
// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. The casts drop higher bits, so
// Put32 can pass its value whole.
void Put16(std::vector<Byte> &out, UInt v) {
  out.push_back(Byte(v));
  out.push_back(Byte(v >> 8));
}
void Put32(std::vector<Byte> &out, UInt v) {
  Put16(out, v);
  Put16(out, v >> 16);
}

// A BMP built by hand: file header, an info header of header_size bytes (masks in it for 108
// and 124), an optional gap before the pixels, then rows as given.
std::vector<Byte> HandBmp(Int width, Int height, Int bits, UInt header_size, UInt compression, const std::vector<Byte> &palette,
                          Int gap, const std::vector<Byte> &rows, UInt colors_used = 0) {
  std::vector<Byte> out{'B', 'M'};
  // The pixel offset counts everything before the rows: for an 8-bit file with a full palette, 14
  // + 40 + 1024 = 1078.
  UInt offset = 14 + header_size + UInt(palette.size()) + UInt(gap);
  Put32(out, offset + UInt(rows.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, header_size);
  Put32(out, UInt(width));
  Put32(out, UInt(height));
  Put16(out, 1);
  Put16(out, UInt(bits));
  Put32(out, compression);
  Put32(out, UInt(rows.size()));
  Put32(out, 2834);
  Put32(out, 2834);
  Put32(out, colors_used);
  Put32(out, 0);
  if (header_size > 40) {
    // In order red, green, blue, alpha. Stored low byte first, these masks put blue in the first
    // byte of a pixel and alpha in the last.
    for (UInt mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(out, mask);
    out.resize(14 + header_size, 0);
  }
  out.insert(out.end(), palette.begin(), palette.end());
  // The filler isn't zero, so a reader that ignores the pixel offset gets wrong colours instead of
  // plausible black.
  out.resize(out.size() + size_t(gap), 0xEE);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

Bool ImportBytes(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportBMP(f);
}

std::vector<Byte> ExportBytes(const Image &image) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportBMP(f));
  std::vector<Byte> bytes(size_t(f.size()));
  // Writing leaves the position at the end, so it goes back to the start before reading.
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}

Bool Same(const Color &c, Int r, Int g, Int b, Int a) { return c.r == r && c.g == g && c.b == b && c.a == a; }

TEST(ImageBMP, EightBitRowsArePadded) {
  std::vector<Byte> palette(1024, 0);
  for (Int i = 0; i < 256; i++) palette[size_t(4 * i)] = Byte(i), palette[size_t(4 * i + 2)] = Byte(255 - i);  // blue i, red 255 - i
  std::vector<Byte> rows;
  for (Int y = 0; y < 2; y++) {
    for (Int x = 0; x < 5; x++) rows.push_back(Byte(10 * x + y));  // bottom row first
    // Five pixels of one byte need three more to reach 8. A reader that didn't skip them would
    // start the second row too early and find index 11 at its last pixel instead of 41.
    rows.insert(rows.end(), 3, 0);
  }
  Image image;
  ASSERT_TRUE(ImportBytes(image, HandBmp(5, 2, 8, 40, 0, palette, 0, rows)));
  EXPECT_EQ(image.hwType(), IMAGE_R8G8B8);
  EXPECT_TRUE(Same(image.color(4, 1), 255 - 40, 0, 40, 255));  // bottom row, index 40
  EXPECT_TRUE(Same(image.color(4, 0), 255 - 41, 0, 41, 255));
}

TEST(ImageBMP, HeadersOffsetsAndBitFields) {
  const std::vector<Byte> pixel{1, 2, 3, 4};  // blue, green, red, alpha
  struct Case {
    const char *what;
    UInt header_size, compression;
    Int gap;
    Bool ok;
  };
  const Case cases[] = {
      {"40-byte header", 40, 0, 0, true},     {"108-byte header", 108, 0, 0, true},   {"124-byte header with bit fields", 124, 3, 0, true},
      {"pixels after a gap", 40, 0, 20, true}, {"run-length", 40, 1, 0, false},        {"64-byte header", 64, 0, 0, false},
  };
  for (const Case &c : cases) {
    Image image;
    EXPECT_EQ(ImportBytes(image, HandBmp(1, 1, 32, c.header_size, c.compression, {}, c.gap, pixel)), c.ok) << c.what;
    // A refused file must leave the image without a type, not with a half-made picture.
    if (c.ok)
      EXPECT_TRUE(Same(image.color(0, 0), 3, 2, 1, 4)) << c.what;
    else
      EXPECT_EQ(image.type(), IMAGE_NONE) << c.what;
  }
  // Rows the file does not hold, and sizes beyond the limit, fail before anything is made.
  Image image;
  // The first file needs 4 * 4 * 4 = 64 bytes of rows and has 4. The second holds its full 20000 *
  // 4 = 80000 bytes, so only its width can be the reason for refusal.
  EXPECT_FALSE(ImportBytes(image, HandBmp(4, 4, 32, 40, 0, {}, 0, pixel)));
  EXPECT_FALSE(ImportBytes(image, HandBmp(20000, 1, 32, 40, 0, {}, 0, std::vector<Byte>(80000))));
  EXPECT_EQ(image.type(), IMAGE_NONE);
}

TEST(ImageBMP, ExportedDepths) {
  struct Case {
    IMAGE_TYPE type;
    Int bits, offset;
  };
  // Eight-bit files carry 256 palette entries of four bytes, hence 54 + 1024 = 1078; the others
  // start their pixels right after the 14 + 40 header bytes.
  const Case cases[] = {{IMAGE_L8, 8, 1078}, {IMAGE_I16, 8, 1078}, {IMAGE_R8G8B8, 24, 54}, {IMAGE_R8G8B8A8, 32, 54}, {IMAGE_BC1, 32, 54}};
  for (const Case &c : cases) {
    Image image, back;
    ASSERT_TRUE(image.createTry(5, 4, 1, c.type, IMAGE_MODE_MEMORY));
    std::memset(image.data(), 0x80, size_t(image.memUsage()));
    auto bytes = ExportBytes(image);
    ASSERT_GE(bytes.size(), 54u);
    // The bit count lies 14 bytes into the info header, so at 14 + 14 = 28; the pixel offset is at
    // byte 10, low byte first.
    EXPECT_EQ(bytes[28], c.bits) << c.type;
    EXPECT_EQ(bytes[10] | bytes[11] << 8, c.offset) << c.type;
    // Rounds a row up to four bytes: 5 pixels of 24 bits are 15 bytes and take 16, so that file
    // has 54 + 4 * 16 = 118 bytes.
    Int row = (5 * c.bits / 8 + 3) & ~3;
    EXPECT_EQ(bytes.size(), size_t(c.offset + row * 4)) << c.type;
    ASSERT_TRUE(ImportBytes(back, bytes)) << c.type;
    Color want = image.color(2, 3), got = back.color(2, 3);
    // The 16-bit value is scaled to the 0 to 255 range of the exported byte. Only red is compared,
    // so the zeros here don't matter.
    if (c.type == IMAGE_I16) want = Color(Byte(RoundInt(image.pixelF(2, 3) * 255)), 0, 0, 0);
    EXPECT_EQ(got.r, want.r) << c.type;
  }
}

// 24- and 32-bit files, written by hand and exported, with a different red, green and blue in
// every pixel: each channel comes back in its place.
TEST(ImageBMP, ChannelOrder) {
  // The channels keep to separate ranges, so a swap can't go unnoticed: pixel (2, 1) is (12, 110,
  // 203, 52).
  auto pixel = [](Int x, Int y) { return Color(Byte(10 + x), Byte(100 + 10 * y), Byte(200 + x + y), Byte(50 + x)); };
  auto hand = [&](Int bits) {
    std::vector<Byte> rows;
    for (Int y = 1; y >= 0; y--) {  // bottom row first
      for (Int x = 0; x < 3; x++) {
        Color c = pixel(x, y);
        rows.insert(rows.end(), {c.b, c.g, c.r});
        if (bits == 32) rows.push_back(c.a);
      }
      // Aligning the total pads just the new row, because the rows before it already end on a
      // multiple of four: 9 bytes become 12, then 21 become 24.
      rows.resize(Align4(Int(rows.size())), 0);
    }
    return HandBmp(3, 2, bits, 40, 0, {}, 0, rows);
  };
  auto exported = [&](IMAGE_TYPE type) {
    Image image;
    EXPECT_TRUE(image.createTry(3, 2, 1, type, IMAGE_MODE_MEMORY));
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 3; x++) image.setColor(x, y, pixel(x, y));
    return ExportBytes(image);
  };
  struct Case {
    const char *what;
    std::vector<Byte> file;
    Bool alpha;
  };
  const Case cases[] = {
      {"24-bit by hand", hand(24), false},
      {"32-bit by hand", hand(32), true},
      {"R8G8B8 exported", exported(IMAGE_R8G8B8), false},
      {"B8G8R8 exported", exported(IMAGE_B8G8R8), false},
      {"R8G8B8A8 exported", exported(IMAGE_R8G8B8A8), true},
      {"B8G8R8A8 exported", exported(IMAGE_B8G8R8A8), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    ASSERT_TRUE(ImportBytes(image, c.file));
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 3; x++) {
        Color want = pixel(x, y);
        // A file without alpha must come back opaque.
        EXPECT_TRUE(Same(image.color(x, y), want.r, want.g, want.b, c.alpha ? want.a : 255)) << x << "," << y;
      }
  }
}

TEST(ImageBMP, IconBodies) {
  Image image, back;
  ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY));
  image.setColor(1, 1, Color(10, 20, 30, 40));
  File f;
  f.writeMem();
  VecI2 size(2, 4);  // icon entries store twice the height
  ASSERT_TRUE(image.ExportBMPBody(f, 4, &size));
  f.pos(0);
  // The import is told the real height of 2. If it used the stored 4, the first stored row would
  // land on row 3 instead of row 1, where the coloured pixel belongs.
  VecI2 entry(2, 2);
  ASSERT_TRUE(back.ImportBMPBody(f, &entry));
  EXPECT_TRUE(Same(back.color(1, 1), 10, 20, 30, 40));
}
}  // namespace
