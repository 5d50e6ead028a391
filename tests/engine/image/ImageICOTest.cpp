/*
 * Checks icon export by reading the directory of the written file field by field, and import by
 * feeding it exported and hand-built files. HandIco joins bitmap bodies from IconBody under a
 * directory whose fields the test chooses. Each candidate entry has one solid colour, so a single
 * decoded pixel tells which entry the import picked. The last test damages one byte of a good file
 * at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "image/ByteOrder.h"
#include "image/Image.h"
#include "math/Vec2.h"

using namespace XN;

namespace {

XNTest::Bytes ExportedIco(const Image &image) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportICO(f));
  return XNTest::Contents(f);
}

Image IcoSolid(Int w, Int h, IMAGE_TYPE type, const Color &c) {
  Image image;
  image.create(w, h, 1, type, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) image.setColor(x, y, c);
  return image;
}

// A bitmap body as icons hold it: bytes per pixel 1 (grey palette) or 4, the height counted
// twice in the header.
XNTest::Bytes IconBody(const Image &image, Byte bytes_per_pixel) {
  File f;
  f.writeMem();
  VecI2 size(image.size().x, 2 * image.size().y);
  EXPECT_TRUE(image.ExportBMPBody(f, bytes_per_pixel, &size));
  return XNTest::Contents(f);
}

// The directory fields go into the file as given, without a check against the bitmap in data, so a
// test can vary them independently of it.
struct HandEntry {
  Byte width, height, colors;
  UInt bits;
  XNTest::Bytes data;
};

// An icon file built by hand, its entries' data in order after the directory.
XNTest::Bytes HandIco(UInt type, const std::vector<HandEntry> &entries) {
  // 6 header bytes and 16 per entry, all zero at first, so the reserved fields need no writing.
  XNTest::Bytes out(6 + 16 * entries.size(), 0);
  PutLE16(out.data() + 2, type);
  PutLE16(out.data() + 4, UInt(entries.size()));
  for (size_t i = 0; i < entries.size(); i++) {
    // Taken anew for each entry, because the insert below may move the vector's storage and leave
    // the old pointer dangling.
    Byte *e = out.data() + 6 + 16 * i;
    e[0] = entries[i].width;
    e[1] = entries[i].height;
    e[2] = entries[i].colors;
    PutLE16(e + 4, 1);
    PutLE16(e + 6, entries[i].bits);
    PutLE32(e + 8, UInt(entries[i].data.size()));
    // The current size is where this entry's data will start, so it has to be written before the
    // data is appended. With two entries the first offset is 6 + 32 = 38.
    PutLE32(e + 12, UInt(out.size()));
    out.insert(out.end(), entries[i].data.begin(), entries[i].data.end());
  }
  return out;
}

Bool ImportedIco(Image &image, const XNTest::Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return image.ImportICO(f);
}

TEST(ImageICO, EntriesBySize) {
  XNTest::MemoryDeviceScope scope;
  // Width and height are single bytes, so a side of 256 is stored as 0, as in the first case
  // below.
  struct Entry {
    Byte width, height;
    Bool png;
  };
  struct Case {
    Int side;
    std::vector<Entry> entries;
  };
  const Case cases[] = {
      {256, {{0, 0, true}, {48, 48, false}}},
      {64, {{48, 48, false}, {64, 64, true}}},
      {32, {{32, 32, false}, {16, 16, true}}},
      {16, {{16, 16, false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    XNTest::Bytes ico = ExportedIco(IcoSolid(c.side, c.side, IMAGE_R8G8B8A8, Color(200, 100, 50, 255)));
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(GetLE16(ico.data()), 0u);
    EXPECT_EQ(GetLE16(ico.data() + 2), 1u);
    ASSERT_EQ(GetLE16(ico.data() + 4), c.entries.size());
    // Follows the data blocks: the first must start right after the directory, each next one where
    // the previous ended, and the last must end with the file. A gap or overlap fails one of these
    // checks.
    UInt offset = UInt(6 + 16 * c.entries.size());
    for (size_t i = 0; i < c.entries.size(); i++) {
      const Byte *e = ico.data() + 6 + 16 * i;
      // Width, height, colour count 0 and reserved 0, then the low-byte-first words 1 for planes
      // and 32 for bits per pixel.
      const Byte want[8] = {c.entries[i].width, c.entries[i].height, 0, 0, 1, 0, 32, 0};
      EXPECT_EQ(std::memcmp(e, want, 8), 0) << i;
      EXPECT_EQ(GetLE32(e + 12), offset) << i;
      ASSERT_LE(size_t(offset) + 8, ico.size());
      const Byte *data = ico.data() + offset;
      if (c.entries[i].png) {
        EXPECT_EQ(std::memcmp(data, "\x89PNG", 4), 0) << i;
      } else {
        EXPECT_EQ(GetLE32(data), 40u) << i;                           // info header
        EXPECT_EQ(GetLE32(data + 8), 2u * c.entries[i].height) << i;  // the height counted twice
      }
      offset += GetLE32(e + 8);
    }
    EXPECT_EQ(offset, ico.size());
  }
  Image empty;
  File f;
  f.writeMem();
  EXPECT_FALSE(empty.ExportICO(f));
}

TEST(ImageICO, RoundTripReadsTheLargestEntry) {
  XNTest::MemoryDeviceScope scope;
  Image picture = IcoSolid(64, 40, IMAGE_R8G8B8A8, Color(10, 20, 30, 255)), back;
  // A marked corner with four different channel values reveals flipped rows or columns, swapped
  // channels and lost alpha, which a solid colour would partly hide.
  picture.setColor(63, 39, Color(1, 2, 3, 4));
  XNTest::Bytes ico = ExportedIco(picture);
  ico.resize(ico.size() + 7, 0xEE);  // other data after the icon
  File f(ico.data(), Int(ico.size()));
  ASSERT_TRUE(back.ImportICO(f));
  // The import stops at the end of the icon's data, so a caller can go on reading what follows in
  // the same file.
  EXPECT_EQ(f.pos(), Long(ico.size() - 7));
  EXPECT_EQ(back.size().x, 64);
  EXPECT_EQ(back.size().y, 40);
  Color c = back.color(63, 39);
  EXPECT_TRUE(c.r == 1 && c.g == 2 && c.b == 3 && c.a == 4);
}

TEST(ImageICO, ImportChoice) {
  const Image grey = IcoSolid(32, 32, IMAGE_L8, Color(10, 10, 10, 255)), red = IcoSolid(32, 32, IMAGE_B8G8R8A8, Color(250, 0, 0, 255)),
              green = IcoSolid(32, 32, IMAGE_B8G8R8A8, Color(0, 250, 0, 255)), small = IcoSolid(16, 16, IMAGE_B8G8R8A8, Color(0, 0, 250, 255));
  XNTest::Bytes body8 = IconBody(grey, 1), red32 = IconBody(red, 4), green32 = IconBody(green, 4), blue16 = IconBody(small, 4);
  XNTest::Bytes green_more = green32;
  // Only the size listed in the directory changes, which is what decides between entries of equal
  // dimensions and depth.
  green_more.resize(green_more.size() + 64, 0);  // the AND mask that real icons carry
  struct Case {
    const char *what;
    UInt type;
    std::vector<HandEntry> entries;
    Color want;
  };
  // Together the cases fix the ranking: dimensions first, then depth, then data size, and on a
  // full tie the earlier entry stays. For type 2 the word that holds the depth in icons doesn't
  // count: the entry with 32 there loses to the one with 8, because colour count 0 ranks above 16.
  const Case cases[] = {
      {"deeper wins", 1, {{32, 32, 0, 8, body8}, {32, 32, 0, 32, red32}}, Color(250, 0, 0, 255)},
      {"first of equals", 1, {{32, 32, 0, 32, red32}, {32, 32, 0, 32, green32}}, Color(250, 0, 0, 255)},
      {"more data wins", 1, {{32, 32, 0, 32, red32}, {32, 32, 0, 32, green_more}}, Color(0, 250, 0, 255)},
      {"larger wins over deeper", 1, {{16, 16, 0, 32, blue16}, {32, 32, 0, 8, body8}}, Color(10, 10, 10, 255)},
      {"smaller loses", 1, {{32, 32, 0, 8, body8}, {16, 16, 0, 32, blue16}}, Color(10, 10, 10, 255)},
      {"cursor depth is the colour count", 2, {{32, 32, 16, 32, red32}, {32, 32, 0, 8, body8}}, Color(10, 10, 10, 255)},
  };
  for (const Case &c : cases) {
    Image image;
    ASSERT_TRUE(ImportedIco(image, HandIco(c.type, c.entries))) << c.what;
    Color got = image.color(5, 5);
    EXPECT_TRUE(got.r == c.want.r && got.g == c.want.g && got.b == c.want.b && got.a == c.want.a) << c.what;
  }
}

TEST(ImageICO, BadDirectoriesLeaveAnEmptyImage) {
  const XNTest::Bytes good = HandIco(1, {{2, 2, 0, 32, IconBody(IcoSolid(2, 2, IMAGE_B8G8R8A8, Color(1, 2, 3, 4)), 4)}});
  struct Case {
    const char *what;
    size_t at;
    Byte value;
  };
  // The entry starts at 6, so its size field is at 14 and its offset field at 18. A 1 at 15 adds
  // 256 to the size, and a 1 at 20 adds 65536 to the offset. The bitmap starts at 22, and 14 bytes
  // into its header is the bit count, changed here from 32 to 16.
  const Case cases[] = {
      {"reserved word", 0, 1},  {"type 3", 2, 3},      {"no entries", 4, 0},           {"entry reserved byte", 9, 1},
      {"offset 0", 18, 0},      {"size beyond", 15, 1}, {"offset beyond the end", 20, 1}, {"16-bit entry", 6 + 16 + 14, 16},
  };
  for (const Case &c : cases) {
    XNTest::Bytes bad = good;
    bad[c.at] = c.value;
    Image image;
    // Starting from a valid image makes the IMAGE_NONE check meaningful: the failed import has to
    // clear what was there.
    ASSERT_TRUE(image.createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1));
    EXPECT_FALSE(ImportedIco(image, bad)) << c.what;
    EXPECT_EQ(image.type(), IMAGE_NONE) << c.what;
  }
  XNTest::Bytes many = good;
  // 257 entries would need a directory of 6 + 16 x 257 = 4118 bytes, far more than this file has.
  PutLE16(many.data() + 4, 257);
  Image image;
  EXPECT_FALSE(ImportedIco(image, many));
  // The same image object must still accept a good file after a failed import.
  EXPECT_TRUE(ImportedIco(image, good));
  EXPECT_EQ(image.color(1, 1).a, 4);
}
}  // namespace
