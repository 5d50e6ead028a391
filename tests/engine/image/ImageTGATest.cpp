/*
 * Tests reading and writing TGA pictures, mostly in memory. Headers and pixel bytes are put
 * together by hand, read through a File and compared pixel by pixel, covering row order,
 * run-length packets, 16-bit words and colour maps. Malformed and cut files must be refused.
 * Written files are checked byte by byte in their header and then read back, and the last tests
 * use a temporary folder to check file names, failed writes and the exchange of pictures with
 * ImageMagick in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MagickFiles.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/ImageFileBytes.h"
#include "file/File.h"
#include "image/Image.h"

using namespace XN;
using XNTest::RgbaGrid;
using XNTest::Tga;
using XNTest::TgaFields;

namespace {
// Reads a complete file held in memory. The default -1 for type, mode and mip maps leaves the
// choice to the importer, which lets tests see what it picks by itself.
Bool TgaRead(Image &image, const std::vector<Byte> &bytes, Int type = -1, Int mode = -1, Int mip_maps = -1) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportTGA(f, type, mode, mip_maps);
}

// Uses EXPECT rather than ASSERT because a fatal assertion cannot return from a function with a
// result; after a failure the caller gets whatever was written.
std::vector<Byte> TgaBytes(const Image &image) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportTGA(f));
  return XNTest::FileBytes(f);
}

TEST(ImageTGA, RowOrderAndColumnOrder) {
  XNTest::MemoryDeviceScope scope;
  // 2 x 2 pixels, 24 bits (blue, green, red): top row A B, bottom row C D.
  const std::vector<Byte> A = {1, 2, 3}, B = {4, 5, 6}, C = {7, 8, 9}, D = {10, 11, 12};
  auto cat = [](std::initializer_list<std::vector<Byte>> parts) {
    std::vector<Byte> out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  Image up, down, mirrored;
  // Descriptor bit 5 (0x20) means the top row comes first and bit 4 (0x10) that rows run from
  // right to left. Without them the file starts with the bottom row, so C D precedes A B. All
  // three files describe the same picture.
  ASSERT_TRUE(TgaRead(up, Tga({.width = 2, .height = 2}, cat({C, D, A, B}))));
  ASSERT_TRUE(TgaRead(down, Tga({.width = 2, .height = 2, .descriptor = 0x20}, cat({A, B, C, D}))));
  ASSERT_TRUE(TgaRead(mirrored, Tga({.width = 2, .height = 2, .descriptor = 0x30}, cat({B, A, D, C}))));
  for (const Image *image : {&up, &down, &mirrored}) {
    EXPECT_EQ(image->type(), IMAGE_R8G8B8);
    EXPECT_EQ(image->mode(), IMAGE_MODE_MEMORY);
    // The file stores blue, green, red, so the bytes 1, 2, 3 are red 3, green 2, blue 1. With 24
    // bits there is no alpha and it reads as 255.
    EXPECT_EQ(image->color(0, 0), Color(3, 2, 1, 255));
    EXPECT_EQ(image->color(1, 0), Color(6, 5, 4, 255));
    EXPECT_EQ(image->color(0, 1), Color(9, 8, 7, 255));
    EXPECT_EQ(image->color(1, 1), Color(12, 11, 10, 255));
  }
}

TEST(ImageTGA, RunLengthPacketsCrossRows) {
  XNTest::MemoryDeviceScope scope;
  // 3 x 2 grey, top-down: a run of 4 (value 50) fills row 0 and one pixel of row 1, then a
  // raw packet of 2 pixels (60, 70) crosses nothing; the same with a raw packet of 5 crossing.
  Image image;
  // A packet's head holds the pixel count minus 1, with the top bit set for a run: 128 + 3 repeats
  // the next pixel 4 times, and 1 announces 2 raw pixels.
  ASSERT_TRUE(TgaRead(image, Tga({.image_type = 11, .width = 3, .height = 2, .bits = 8, .descriptor = 0x20}, {128 + 3, 50, 1, 60, 70})));
  EXPECT_EQ(image.type(), IMAGE_L8);
  const Byte runs[2][3] = {{50, 50, 50}, {50, 60, 70}};
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) EXPECT_EQ(image.pixel(x, y), runs[y][x]) << x << " " << y;
  // Head 4 brings 5 raw pixels, three for row 0 and two for row 1; head 128 is a run of a single
  // pixel. A reader that restarts packets at each row would go wrong here.
  ASSERT_TRUE(TgaRead(image, Tga({.image_type = 11, .width = 3, .height = 2, .bits = 8, .descriptor = 0x20}, {4, 1, 2, 3, 4, 5, 128, 6})));
  const Byte raws[2][3] = {{1, 2, 3}, {4, 5, 6}};
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) EXPECT_EQ(image.pixel(x, y), raws[y][x]) << x << " " << y;
  // A run longer than the whole picture writes nothing past it.
  ASSERT_TRUE(TgaRead(image, Tga({.image_type = 10, .width = 2, .height = 1, .bits = 32}, {255, 1, 2, 3, 4})));
  // Head 255 asks for 128 pixels while the picture has 2. Both are set, and with no type requested
  // 32-bit pixels stay in the file's own channel order.
  EXPECT_EQ(image.type(), IMAGE_B8G8R8A8);
  EXPECT_EQ(image.color(1, 0), Color(3, 2, 1, 4));
  // Run-length data of a 32-bit colour picture read into R8G8B8A8 on request.
  ASSERT_TRUE(TgaRead(image, Tga({.image_type = 10, .width = 2, .height = 1, .bits = 32}, {129, 1, 2, 3, 4}), IMAGE_R8G8B8A8));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(image.color(0, 0), Color(3, 2, 1, 4));
  EXPECT_EQ(image.color(1, 0), Color(3, 2, 1, 4));
}

TEST(ImageTGA, SixteenBitWordsAndColourMaps) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  // Words are little-endian with five bits per channel, blue lowest. 0x7FFF has 31 in each,
  // shifted up by 3 to 248 rather than stretched to 255; 0x801F has only blue, plus the top bit.
  ASSERT_TRUE(TgaRead(image, Tga({.width = 2, .bits = 16}, {0xFF, 0x7F, 0x1F, 0x80})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
  EXPECT_EQ(image.color(0, 0), Color(248, 248, 248, 255));
  EXPECT_EQ(image.color(1, 0), Color(0, 0, 248, 255));  // the top bit is no alpha
  // Two map entries (blue, green, red); index 2 lies past the map.
  const TgaFields mapped{.map_type = 1, .image_type = 1, .map_length = 2, .entry_bits = 24, .width = 3, .bits = 8};
  // The six map bytes come first, then one index per pixel: 1, 0, 2. The index past the map gives
  // transparent black, visible because the requested type has an alpha.
  ASSERT_TRUE(TgaRead(image, Tga(mapped, {10, 20, 30, 40, 50, 60, 1, 0, 2}), IMAGE_R8G8B8A8));
  EXPECT_EQ(image.color(0, 0), Color(60, 50, 40, 255));
  EXPECT_EQ(image.color(1, 0), Color(30, 20, 10, 255));
  EXPECT_EQ(image.color(2, 0), Color(0, 0, 0, 0));
  ASSERT_TRUE(TgaRead(image, Tga(mapped, {10, 20, 30, 40, 50, 60, 1, 0, 2})));
  EXPECT_EQ(image.type(), IMAGE_R8G8B8);
}

TEST(ImageTGA, RefusedHeadersAndShortFiles) {
  XNTest::MemoryDeviceScope scope;
  // 64 bytes are plenty for the small pictures below, so those files are refused for their
  // headers. The entries about missing data need more: 8 x 8 pixels of 3 bytes take 192, and a map
  // of 300 entries takes 900.
  const std::vector<Byte> pixels(64, 7);
  XNTest::ExpectRefused(
      {
          {"mapped without a map", Tga({.image_type = 1, .bits = 8}, pixels)},
          {"16-bit map entries", Tga({.map_type = 1, .image_type = 1, .map_length = 2, .entry_bits = 16, .bits = 8}, pixels)},
          {"map type 1 of no entries", Tga({.map_type = 1, .image_type = 2, .entry_bits = 24}, pixels)},
          {"map longer than the file", Tga({.map_type = 1, .image_type = 1, .map_length = 300, .entry_bits = 24, .bits = 8}, pixels)},
          {"image type 4", Tga({.image_type = 4}, pixels)},
          {"image type 0", Tga({.image_type = 0}, pixels)},
          {"12 bits", Tga({.bits = 12}, pixels)},
          {"zero width", Tga({.width = 0}, pixels)},
          {"wider than the readers take", Tga({.width = 16385}, std::vector<Byte>(16385 * 3, 1))},
          {"pixels the file lacks", Tga({.width = 8, .height = 8}, pixels)},
          {"run-length pixels the file lacks", Tga({.image_type = 10, .width = 16384, .height = 16384, .bits = 32}, pixels)},
      },
      [](Image &image, File &f) { return image.ImportTGA(f); });
  Image image;
  // The widest side that is accepted, the partner of the refused 16385. Both files carry all their
  // pixels, so the width alone decides.
  EXPECT_TRUE(TgaRead(image, Tga({.width = 16384}, std::vector<Byte>(16384 * 3, 1))));
  // Raw and run-length files cut at every 64th byte.
  Image source = XNTest::ImageOf(XNTest::Pattern(30, 20, true), IMAGE_R8G8B8A8);
  // The first argument is the full file and the second reads one cut copy of it; both raw and
  // packed data go through the same check.
  XNTest::ExpectCutsFail(TgaBytes(source), [](Image &i, File &f) { return i.ImportTGA(f); });
  std::vector<Byte> runs = Tga({.image_type = 10, .width = 30, .height = 20, .bits = 32}, {});
  // Head 130 is a run of 3 pixels, so 200 packets fill the 600 pixels exactly and no cut can fall
  // into spare data.
  for (Int i = 0; i < 30 * 20 / 3; i++) runs.insert(runs.end(), {130, Byte(i), 2, 3, 4});
  // The full file has to be readable first; otherwise the cuts below would fail for another reason
  // and prove nothing.
  ASSERT_TRUE(TgaRead(image, runs));
  XNTest::ExpectCutsFail(runs, [](Image &i, File &f) { return i.ImportTGA(f); });
}

TEST(ImageTGA, WrittenHeadersAndRoundTrips) {
  XNTest::MemoryDeviceScope scope;
  struct Case {
    Int type;
    Byte image_type, bits;
    Int back;  // the type read back
  };
  // Types without a matching TGA layout are written as 32-bit colour: L8A8 and BC3 come back as
  // B8G8R8A8, as does R8G8B8A8, whose channels are reordered in the file.
  const Case cases[] = {{IMAGE_L8, 3, 8, IMAGE_L8},
                        {IMAGE_R8G8B8A8, 2, 32, IMAGE_B8G8R8A8},
                        {IMAGE_B8G8R8A8, 2, 32, IMAGE_B8G8R8A8},
                        {IMAGE_R8G8B8, 2, 24, IMAGE_R8G8B8},
                        {IMAGE_L8A8, 2, 32, IMAGE_B8G8R8A8},
                        {IMAGE_BC3, 2, 32, IMAGE_B8G8R8A8}};
  for (const Case &c : cases) {
    // A block type takes two steps: the pattern goes into R8G8B8A8 and is then converted in place.
    const bool block = ImageTypeRow(c.type).compressed;
    Image image = XNTest::ImageOf(XNTest::Pattern(19, 7, true), block ? IMAGE_R8G8B8A8 : c.type);
    if (block) {
      ASSERT_TRUE(image.copyTry(image, -1, -1, -1, c.type));
    }
    std::vector<Byte> bytes = TgaBytes(image);
    // The 18 header bytes and the raw pixels are the whole file, with no row padding and nothing
    // after them: 18 + 19 x 7 x 4 = 550 for 32 bits. The odd width of 19 would reveal padding.
    ASSERT_EQ(bytes.size(), 18u + 19 * 7 * c.bits / 8) << c.type;
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], c.image_type) << c.type;
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 19);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 7);
    EXPECT_EQ(bytes[16], c.bits) << c.type;
    // Rows are written top first. The low bits stay 0 even for pictures with alpha, so the bit
    // depth alone tells a reader about it.
    EXPECT_EQ(bytes[17], 0x20) << c.type;
    Image back;
    ASSERT_TRUE(TgaRead(back, bytes)) << c.type;
    EXPECT_EQ(back.type(), c.back);
    // The comparison is with the picture after its conversion, so what BC3 compression lost does
    // not count as a difference.
    EXPECT_EQ(XNTest::PixelsOf(back).px, XNTest::PixelsOf(image).px) << c.type;
  }
  // Asked types and modes: a block type through B8G8R8A8, a texture with its mip chain.
  std::vector<Byte> bytes = TgaBytes(XNTest::ImageOf(XNTest::Pattern(16, 8, false), IMAGE_R8G8B8));
  Image image;
  ASSERT_TRUE(TgaRead(image, bytes, IMAGE_BC1, IMAGE_MODE_MEMORY));
  EXPECT_EQ(image.type(), IMAGE_BC1);
  ASSERT_TRUE(TgaRead(image, bytes, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 0));
  EXPECT_EQ(image.mode(), IMAGE_MODE_TEXTURE);
  // Asking for 0 mip maps gives the full chain: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
  EXPECT_EQ(image.mipMaps(), 5);
  // A mode that does not fit a flat picture is not an error: the import succeeds and falls back to
  // a memory image with one level.
  ASSERT_TRUE(TgaRead(image, bytes, -1, IMAGE_MODE_VOLUME));
  EXPECT_EQ(image.mode(), IMAGE_MODE_MEMORY);
  EXPECT_EQ(image.mipMaps(), 1);
}

TEST(ImageTGA, SidesAbove65535AndFailedWritesLeaveNoFile) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  Image wide;
  // One more than the header's 16-bit width can store; written anyway, it would wrap to 0.
  ASSERT_TRUE(wide.createTry(65536, 1, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1));
  File f;
  f.writeMem();
  EXPECT_FALSE(wide.ExportTGA(f));
  // The refusal has to come before the first header byte, so that nothing is left in the file.
  EXPECT_EQ(f.size(), 0);
  EXPECT_FALSE(wide.Export(XNTest::Name(folder / "wide.tga")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path));

  Image image = XNTest::ImageOf(XNTest::Pattern(200, 200, true), IMAGE_R8G8B8A8);
  XNTest::ExpectFailedWriteLeavesNoFile(folder, "picture.tga", image, [&](const Str &name) { return image.ExportTGA(name); });
}

TEST(ImageTGA, FrontEndTriesTgaOnlyByExtension) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  Image image = XNTest::ImageOf(XNTest::Pattern(9, 6, false), IMAGE_R8G8B8);
  // The upper-case extension also checks that letter case does not matter when the format is
  // chosen.
  ASSERT_TRUE(image.Export(XNTest::Name(folder / "a.TGA")));
  std::filesystem::copy_file(folder / "a.TGA", folder / "a.bin");
  Image back;
  ASSERT_TRUE(back.ImportTry(XNTest::Name(folder / "a.TGA"), IMAGE_R8G8B8A8));
  EXPECT_EQ(back.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(XNTest::PixelsOf(back).px, XNTest::PixelsOf(image).px);
  // The same bytes under another extension are refused, as a TGA has no signature at its start to
  // be recognised by. The failed import also empties the image, which held a picture until then.
  EXPECT_FALSE(back.ImportTry(XNTest::Name(folder / "a.bin")));
  EXPECT_EQ(back.type(), IMAGE_NONE);
}

TEST(ImageTGA, ExchangesPicturesWithImageMagick) {
  XNTest::MemoryDeviceScope scope;
  XNTest::TempFolder folder;
  struct Case {
    const char *options;
    bool alpha;
    Int type;    // what the engine makes of the file
    bool five;   // 5-bit channels: ImageMagick scales them to 0..255, the reader shifts them
  };
  const Case cases[] = {
      {"", false, IMAGE_R8G8B8, false},
      {"-compress RLE", false, IMAGE_R8G8B8, false},
      {"-orient TopLeft", false, IMAGE_R8G8B8, false},
      {"-orient TopLeft -compress RLE", true, IMAGE_B8G8R8A8, false},
      {"-type TrueColorAlpha", true, IMAGE_B8G8R8A8, false},
      {"-type Grayscale", false, IMAGE_L8, false},
      {"-type Grayscale -compress RLE", false, IMAGE_L8, false},
      {"-type Palette", false, IMAGE_R8G8B8, false},
      {"-type Palette -compress RLE", false, IMAGE_R8G8B8, false},
      {"-depth 5", false, IMAGE_R8G8B8, true},
      {"-depth 5 -compress RLE", false, IMAGE_R8G8B8, true},
  };
  for (const Case &c : cases) {
    // Starts as the pattern after ImageMagick has applied the options, then is adjusted below to
    // what the engine's reader should make of the file.
    RgbaGrid expected = XNTest::MagickWrites(folder, XNTest::Pattern(67, 41, c.alpha), c.options, "theirs.tga");
    // ImageMagick 6 keeps a TGA's rows in file order whatever the descriptor says: its
    // bottom-up files (descriptor bit 5 clear) hold its picture upside down.
    if (!(XNTest::ReadBytes(folder / "theirs.tga")[17] & 0x20))
      for (Int y = 0; y < expected.height / 2; y++)
        std::swap_ranges(expected.at(0, y), expected.at(0, y) + expected.width * 4, expected.at(0, expected.height - 1 - y));
    // Rounds each colour to 0..31 and shifts it up by 3 as the reader does: 200 becomes (6200 +
    // 127) / 255 = 24, then 192. Every fourth byte is alpha and stays.
    if (c.five)
      for (size_t i = 0; i < expected.px.size(); i++)
        if (i % 4 != 3) expected.px[i] = Byte((expected.px[i] * 31 + 127) / 255 << 3);
    Image theirs;
    ASSERT_TRUE(theirs.ImportTGA(XNTest::Name(folder / "theirs.tga"))) << c.options;
    EXPECT_EQ(theirs.type(), c.type) << c.options;
    EXPECT_EQ(XNTest::PixelsOf(theirs).px, expected.px) << c.options;
  }
  // The other direction: ImageMagick reads the engine's files. They are written top row first, so
  // no flip is needed even though it ignores the descriptor.
  for (bool alpha : {true, false}) {
    RgbaGrid pattern = XNTest::Pattern(67, 41, alpha);
    ASSERT_TRUE(XNTest::ImageOf(pattern, alpha ? IMAGE_R8G8B8A8 : IMAGE_R8G8B8).ExportTGA(XNTest::Name(folder / "ours.tga")));
    ASSERT_TRUE(XNTest::Convert(folder / "ours.tga " + folder / "ours.pam"));
    EXPECT_EQ(XNTest::ReadPam(folder / "ours.pam").px, pattern.px) << alpha;
  }
}
}  // namespace
