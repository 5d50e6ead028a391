/*
 * Tests PNG export and import with plain libpng on the other side, so an error shared by the
 * engine's writer and reader cannot cancel out. EncodePlain builds files with a chosen depth,
 * colour type, palette and transparency for Imported, and DecodePlain shows the header and raw
 * rows of what Exported wrote. One test sends 16-bit heights through both directions of the
 * engine. The rest cover the compression level, cubes and damaged streams.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/PlainPngIO.h"
#include "file/File.h"
#include "image/Image.h"

using namespace XN;

namespace {
// A PNG written by plain libpng: rows of raw samples as the file stores them.
struct PlainPng {
  // rows needs height entries, each holding a full row as stored, because png_write_row takes a
  // bare pointer and no length. Eight pixels at depth 1, for example, fit in a single byte.
  Int width, height, depth, color_type;
  std::vector<std::vector<Byte>> rows;
  std::vector<png_color> palette;
  // May be shorter than the palette; entries beyond its end are opaque.
  std::vector<Byte> trns;  // the palette entries' alpha
  // Holds no value, one or three. The default lets the cases without a key leave the field out.
  std::vector<png_uint_16> key = {};  // the grey value, or red, green and blue, that tRNS marks transparent
};

std::vector<Byte> EncodePlain(const PlainPng &p) {
  std::vector<Byte> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error callback given, libpng reports an error by jumping back here. The bytes written
  // so far are dropped and an empty vector is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, XNTest::PngToVector, nullptr);
  // The three zeros stand for no interlacing and for PNG's only compression and filter methods.
  png_set_IHDR(png, info, p.width, p.height, p.depth, p.color_type, 0, 0, 0);
  if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), Int(p.palette.size()));
  if (!p.trns.empty()) png_set_tRNS(png, info, p.trns.data(), Int(p.trns.size()), nullptr);
  if (!p.key.empty()) {
    png_color_16 key{};
    if (p.key.size() == 1)
      key.gray = p.key[0];
    else
      key.red = p.key[0], key.green = p.key[1], key.blue = p.key[2];
    // For grey and RGB pictures tRNS names one colour and no list of alpha values, so the array
    // stays null and the key goes in the last argument.
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // This writes the chunks that precede the picture data, so the palette and transparency have to
  // be set before it.
  png_write_info(png, info);
  for (const auto &row : p.rows) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// What plain libpng sees in a PNG stream: the header and the raw rows (16-bit samples as
// stored, big-endian).
struct Decoded {
  png_uint_32 width = 0, height = 0;
  // 0 is PNG_COLOR_TYPE_GRAY, so -1 keeps a failed decode from passing as a grey picture.
  Int depth = 0, color_type = -1;
  std::vector<std::vector<Byte>> rows;
};

Decoded DecodePlain(const std::vector<Byte> &bytes) {
  Decoded d;
  XNTest::PngCursor cursor{bytes.data(), bytes.size()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Decoded{};
  }
  png_set_read_fn(png, &cursor, XNTest::PngFromCursor);
  png_read_info(png, info);
  int depth, color_type;
  png_get_IHDR(png, info, &d.width, &d.height, &depth, &color_type, nullptr, nullptr, nullptr);
  d.depth = depth;
  d.color_type = color_type;
  // The row size is known once png_read_info has run; 65 RGBA pixels of 8 bits, for example, take
  // 260 bytes. No conversion is requested from libpng, so the rows stay as stored.
  d.rows.assign(d.height, std::vector<Byte>(png_get_rowbytes(png, info)));
  for (auto &row : d.rows) png_read_row(png, row.data(), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return d;
}

std::vector<Byte> Exported(const Image &image, Flt level = -1) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportPNG(f, level));
  std::vector<Byte> bytes(size_t(f.size()));
  // After the export the position is behind the last byte written, so it goes back to the start
  // before reading.
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}

Bool Imported(Image &image, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportPNG(f);
}

TEST(ImagePNG, SixteenBitGreyRoundTrip) {
  Image heights, back;
  ASSERT_TRUE(heights.createTry(3, 2, 1, IMAGE_I16, IMAGE_MODE_MEMORY));
  // The values cover both ends of the range, and 0x1234 and 0x00FF would come back changed if the
  // two bytes were swapped.
  const UShort values[6] = {0, 1, 0x1234, 0xFFFF, 0x8000, 0x00FF};
  // i / 3 is the row and i % 3 the column. Going through pitch keeps this right even if rows are
  // padded.
  for (Int i = 0; i < 6; i++) std::memcpy(heights.data() + (i / 3) * heights.pitch() + (i % 3) * 2, &values[i], 2);
  auto bytes = Exported(heights);
  Decoded d = DecodePlain(bytes);
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(d.depth, 16);
  ASSERT_EQ(d.rows.size(), 2u);
  // 0x1234 is the third sample of row 0, so it fills bytes 4 and 5.
  EXPECT_EQ(d.rows[0][4], 0x12);  // big-endian in the file
  EXPECT_EQ(d.rows[0][5], 0x34);
  ASSERT_TRUE(Imported(back, bytes));
  EXPECT_EQ(back.hwType(), IMAGE_I16);
  for (Int i = 0; i < 6; i++) {
    UShort v;
    std::memcpy(&v, back.data() + (i / 3) * back.pitch() + (i % 3) * 2, 2);
    EXPECT_EQ(v, values[i]);
  }
}

// The editor's heightmaps: F32 goes out as 8-bit RGBA through a conversion.
TEST(ImagePNG, OtherTypesGoOutAsRGBA) {
  Image heights;
  ASSERT_TRUE(heights.createTry(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY));
  for (Int y = 0; y < 65; y++)
    for (Int x = 0; x < 65; x++) heights.setPixelF(x, y, Flt(x) / 64);
  Decoded d = DecodePlain(Exported(heights));
  EXPECT_EQ(d.color_type, PNG_COLOR_TYPE_RGBA);
  EXPECT_EQ(d.depth, 8);
  ASSERT_EQ(d.width, 65u);
  // Columns 0, 32 and 64 hold the heights 0, 0.5 and 1. The image's own colour is the reference,
  // so the file has to agree with what color() reports.
  for (Int x : {0, 32, 64}) {
    Color c = heights.color(x, 10);
    EXPECT_EQ(d.rows[10][4 * x], c.r);
    EXPECT_EQ(d.rows[10][4 * x + 3], c.a);
  }
  Image rgb;
  ASSERT_TRUE(rgb.createTry(2, 2, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY));
  // Three-channel images keep their layout and gain no alpha.
  EXPECT_EQ(DecodePlain(Exported(rgb)).color_type, PNG_COLOR_TYPE_RGB);
  Image empty;
  File f;
  f.writeMem();
  EXPECT_FALSE(empty.ExportPNG(f, -1));
}

TEST(ImagePNG, ImportedTypes) {
  struct Case {
    const char *what;
    PlainPng png;
    IMAGE_TYPE type;
    Color first;
  };
  const png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
  // first is the pixel at (0, 0) after expansion. Palette index 1 becomes (200, 100, 50), and is
  // opaque in the first case because tRNS covers only entry 0. The single bit of 0x80 becomes 255,
  // and 16-bit colour samples keep their high byte, so 0x1234 becomes 0x12.
  const Case cases[] = {
      {"palette with tRNS", {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {{1, 0}}, {palette[0], palette[1]}, {128}}, IMAGE_R8G8B8A8, Color(200, 100, 50, 255)},
      {"palette", {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {{1, 0}}, {palette[0], palette[1]}, {}}, IMAGE_R8G8B8, Color(200, 100, 50, 255)},
      {"1-bit grey", {8, 1, 1, PNG_COLOR_TYPE_GRAY, {{0x80}}, {}, {}}, IMAGE_L8, Color(255, 255, 255, 255)},
      {"16-bit RGB", {1, 1, 16, PNG_COLOR_TYPE_RGB, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}}, {}, {}}, IMAGE_R8G8B8, Color(0x12, 0xAB, 0xFF, 255)},
      {"grey and alpha", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {{77, 99}}, {}, {}}, IMAGE_L8A8, Color(77, 77, 77, 99)},
  };
  for (const Case &c : cases) {
    Image image;
    ASSERT_TRUE(Imported(image, EncodePlain(c.png))) << c.what;
    EXPECT_EQ(image.hwType(), c.type) << c.what;
    Color got = image.color(0, 0);
    EXPECT_TRUE(got.r == c.first.r && got.g == c.first.g && got.b == c.first.b && got.a == c.first.a) << c.what;
  }
  Image image;
  // The loop checks only the first pixel, so the first case is imported again to look at the one
  // with index 0.
  ASSERT_TRUE(Imported(image, EncodePlain(cases[0].png)));
  EXPECT_EQ(image.color(1, 0).a, 128);  // palette entry 0 is half transparent
}

// Grey and RGB PNGs with a transparent key: the pixels equal to the key come in transparent,
// every other one opaque; 16-bit samples keep their high byte (compared with the key at full
// width first).
TEST(ImagePNG, TransparentKeys) {
  struct Case {
    const char *what;
    PlainPng png;
    IMAGE_TYPE type;
    Color pixels[4];
  };
  // 0x1234 and 0x1235 both shorten to 0x12, yet only the first is the key, so comparing after
  // shortening would make both transparent. For RGB all three samples have to match: (10, 100,
  // 201) stays opaque beside the key (10, 100, 200).
  const Case cases[] = {
      {"16-bit grey",
       {4, 1, 16, PNG_COLOR_TYPE_GRAY, {{0x12, 0x34, 0x12, 0x35, 0xAB, 0xCD, 0x00, 0x00}}, {}, {}, {0x1234}},
       IMAGE_L8A8,
       {{0x12, 0x12, 0x12, 0}, {0x12, 0x12, 0x12, 255}, {0xAB, 0xAB, 0xAB, 255}, {0, 0, 0, 255}}},
      {"8-bit grey",
       {4, 1, 8, PNG_COLOR_TYPE_GRAY, {{7, 8, 200, 7}}, {}, {}, {7}},
       IMAGE_L8A8,
       {{7, 7, 7, 0}, {8, 8, 8, 255}, {200, 200, 200, 255}, {7, 7, 7, 0}}},
      {"8-bit RGB",
       {4, 1, 8, PNG_COLOR_TYPE_RGB, {{10, 100, 200, 10, 100, 201, 200, 100, 10, 10, 100, 200}}, {}, {}, {10, 100, 200}},
       IMAGE_R8G8B8A8,
       {{10, 100, 200, 0}, {10, 100, 201, 255}, {200, 100, 10, 255}, {10, 100, 200, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Image image;
    ASSERT_TRUE(Imported(image, EncodePlain(c.png)));
    EXPECT_EQ(image.hwType(), c.type);
    ASSERT_EQ(image.size().x, 4);
    for (Int x = 0; x < 4; x++) {
      Color got = image.color(x, 0), want = c.pixels[x];
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << x;
    }
  }
}

TEST(ImagePNG, CompressionLevels) {
  Image noise;
  ASSERT_TRUE(noise.createTry(64, 64, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  // Dividing by 16 and multiplying again leaves only the values 0, 16 and so on up to 240, which
  // gives the compressor something to gain. For i = 1, 7919 % 251 is 138, and 138 / 16 x 16 is
  // 128.
  for (Int i = 0; i < 64 * 64; i++) noise.data()[i] = Byte((i * 7919) % 251 / 16 * 16);
  // The level is a fraction: 0 stores without compression, 0.5 falls among levels 2 to 5, 2 is
  // beyond the range and falls among the highest, and -1 leaves the choice to libpng.
  auto stored = Exported(noise, 0), level5 = Exported(noise, 0.5f), level9 = Exported(noise, 2), fallback = Exported(noise, -1);
  EXPECT_GT(stored.size(), level5.size());
  EXPECT_GE(level5.size(), level9.size());
  // zlib's header names the level class: 0 for levels 0 and 1, 1 for 2 to 5, 2 for 6 (libpng's
  // default), 3 for 7 to 9.
  auto level_class = [](const std::vector<Byte> &png) {
    // The search starts behind the 8-byte signature. The picture data follows the four letters of
    // IDAT, so the two header bytes of zlib are at i + 4 and i + 5, and the top two bits of the
    // second are the class: 0x9C >> 6 is 2.
    for (size_t i = 8; i + 10 < png.size(); i++)
      if (!std::memcmp(png.data() + i, "IDAT", 4)) return png[i + 5] >> 6;
    return -1;
  };
  EXPECT_EQ(level_class(stored), 0);
  EXPECT_EQ(level_class(level5), 1);
  EXPECT_EQ(level_class(fallback), 2);
  EXPECT_EQ(level_class(level9), 3);
}

TEST(ImagePNG, CubeIsAStripOfSixFaces) {
  XNTest::MemoryDeviceScope scope;
  Image cube;
  ASSERT_TRUE(cube.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE, 1));
  Decoded d = DecodePlain(Exported(cube));
  // Six faces of 4 pixels side by side make 24, and the height is that of one face.
  EXPECT_EQ(d.width, 24u);
  EXPECT_EQ(d.height, 4u);
}

TEST(ImagePNG, BadStreamsLeaveAnEmptyImage) {
  Image image;
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  std::vector<Byte> not_png(64, 0x42);
  EXPECT_FALSE(Imported(image, not_png));
  EXPECT_EQ(image.type(), IMAGE_NONE);

  PlainPng big{4, 4, 8, PNG_COLOR_TYPE_GRAY, std::vector<std::vector<Byte>>(4, std::vector<Byte>(4, 9)), {}, {}};
  auto good = EncodePlain(big);
  auto cut = good;
  // The closing IEND chunk takes 12 bytes and the checksum of IDAT 4, so removing 20 also takes
  // the last 4 bytes of the compressed data.
  cut.resize(cut.size() - 20);  // inside the image data
  ASSERT_TRUE(image.createTry(4, 4, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  EXPECT_FALSE(Imported(image, cut));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  // A header naming a picture wider than the limit is refused before anything is made.
  auto wide = good;
  // The width is stored big-endian in bytes 16 to 19, behind the signature and the length and name
  // of the first chunk. Setting byte 17 to 1 turns 0x00000004 into 0x00010004.
  wide[16] = 0;
  wide[17] = 1;  // width 65536 + 4
  EXPECT_FALSE(Imported(image, wide));
  EXPECT_EQ(image.type(), IMAGE_NONE);
  // The untouched stream still imports into the same image, so the failures left it usable and the
  // refusals came from the changes to the bytes.
  EXPECT_TRUE(Imported(image, good));
  EXPECT_EQ(image.color(3, 3).r, 9);
}
}  // namespace
