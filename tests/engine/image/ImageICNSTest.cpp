/*
 * Writes icon files and run-length data to memory files and checks the bytes. IcnsEntries walks an
 * exported file from entry to entry and returns the types it meets, which the size test compares
 * with the expected list. The other tests pin the exact contents of a 16 x 16 export and of single
 * runs passed straight to IcnsRleChannel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "file/File.h"
#include "image/IcnsRle.h"
#include "image/Image.h"

using namespace XN;

namespace {
UInt BigEndian32(const Byte *p) { return UInt(p[0]) << 24 | UInt(p[1]) << 16 | UInt(p[2]) << 8 | p[3]; }

// The entry types of an icon file in order, after checking its header and lengths.
std::vector<std::string> IcnsEntries(const XNTest::Bytes &icns) {
  std::vector<std::string> types;
  EXPECT_GE(icns.size(), 8u);
  if (icns.size() < 8) return types;
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  // The length at offset 4 counts the whole file, including this 8-byte header.
  EXPECT_EQ(BigEndian32(icns.data() + 4), icns.size());
  for (size_t at = 8; at + 8 <= icns.size();) {
    types.emplace_back(icns.begin() + Long(at), icns.begin() + Long(at) + 4);
    // An entry's length includes its own 8-byte header, so adding it to the entry's start leads
    // straight to the next entry.
    UInt length = BigEndian32(icns.data() + at + 4);
    EXPECT_GE(length, 8u);
    // A length of 0 would keep the walk at the same entry forever, and 1 to 7 would land inside
    // the header just read.
    if (length < 8) break;
    at += length;
    EXPECT_LE(at, icns.size());
  }
  return types;
}

XNTest::Bytes ExportedIcns(const Image &image) {
  File f;
  f.writeMem();
  EXPECT_TRUE(image.ExportICNS(f));
  return XNTest::Contents(f);
}

XNTest::Bytes Channels(const std::vector<Byte> &red) {
  std::vector<Byte> pixels;
  for (Byte r : red) pixels.insert(pixels.end(), {r, 7, 7, 255});
  File f;
  f.writeMem();
  // The pointer is at the first red byte, and the length counts bytes, 4 per pixel, not pixels.
  // Green and blue are 7 and alpha 255, so reading a neighbouring channel would show up in the
  // output.
  IcnsRleChannel(f, pixels.data(), Int(pixels.size()));
  return XNTest::Contents(f);
}

TEST(ImageICNS, SizesAndEntries) {
  XNTest::MemoryDeviceScope scope;
  struct Case {
    Int w, h;
    std::vector<std::string> types;
  };
  const Case cases[] = {
      {600, 400, {"ic09", "ic08", "ic07"}},
      {128, 128, {"ic07", "ih32", "h8mk", "il32", "l8mk"}},
      {20, 20, {"is32", "s8mk"}},
      {64, 60, {"ic07", "ih32", "h8mk", "il32", "l8mk"}},  // 64 goes up to 128
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.w);
    Image image;
    ASSERT_TRUE(image.createTry(c.w, c.h, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1));
    for (Int y = 0; y < c.h; y++)
      for (Int x = 0; x < c.w; x++) image.setColor(x, y, Color(200, 100, 50, 128));
    XNTest::Bytes icns = ExportedIcns(image);
    EXPECT_EQ(IcnsEntries(icns), c.types);
  }
  Image empty;
  File f;
  f.writeMem();
  EXPECT_FALSE(empty.ExportICNS(f));
  // A refused export must not leave a header behind.
  EXPECT_EQ(f.size(), 0);
}

// A 16 x 16 picture of one colour: three channels of one run of 130 and one of 126, then the
// 256 alpha bytes of the mask.
TEST(ImageICNS, SmallEntryBytes) {
  XNTest::MemoryDeviceScope scope;
  Image image;
  ASSERT_TRUE(image.createTry(16, 16, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  for (Int y = 0; y < 16; y++)
    for (Int x = 0; x < 16; x++) image.setColor(x, y, Color(9, 8, 7, 6));
  XNTest::Bytes icns = ExportedIcns(image);
  // A count byte of 128 or more stands for a run of that value less 125: 255 gives 130 and 251
  // gives 126, together the 256 pixels of one channel. Red, green and blue follow one another.
  const XNTest::Bytes channels{255, 9, 251, 9, 255, 8, 251, 8, 255, 7, 251, 7};
  // File header 8, colour entry header 8, channels 12, mask header 8 and mask 256 make 292 bytes.
  // The colour data therefore starts at 16, the mask's header at 28 and its data at 36.
  ASSERT_EQ(icns.size(), 8u + 8 + channels.size() + 8 + 256);
  EXPECT_EQ(XNTest::Bytes(icns.begin() + 16, icns.begin() + 16 + Long(channels.size())), channels);
  EXPECT_EQ(std::string(icns.begin() + 28, icns.begin() + 32), "s8mk");
  EXPECT_EQ(XNTest::Bytes(icns.begin() + 36, icns.end()), XNTest::Bytes(256, 6));
}

TEST(ImageICNS, RunLengthPackets) {
  struct Case {
    const char *what;
    std::vector<Byte> red, coded;
  };
  std::vector<Byte> run130(130, 5), run131(131, 5), literal129;
  for (Int i = 0; i < 129; i++) literal129.push_back(Byte(i));
  // A count byte below 128 announces one more literal byte than its value. 127 covers the values 0
  // to 127, the longest literal packet, and the last value, 128, needs a packet of its own: 0,
  // 128.
  std::vector<Byte> coded129{127};
  coded129.insert(coded129.end(), literal129.begin(), literal129.begin() + 128);
  coded129.insert(coded129.end(), {0, 128});
  // Runs are coded from 3 equal bytes up. 131 equal bytes exceed the longest run of 130, so the
  // last one becomes a literal: 255, 5, 0, 5.
  const Case cases[] = {
      {"one byte", {4}, {0, 4}},
      {"130 equal bytes", run130, {255, 5}},
      {"131 equal bytes", run131, {255, 5, 0, 5}},
      {"1 2 2 2", {1, 2, 2, 2}, {0, 1, 128, 2}},
      {"2 2 2 at the start", {2, 2, 2, 3}, {128, 2, 0, 3}},
      {"two equal bytes stay literal", {1, 1, 2}, {2, 1, 1, 2}},
      {"run after a run", {4, 4, 4, 6, 6, 6}, {128, 4, 128, 6}},
      {"129 different bytes", literal129, coded129},
  };
  for (const Case &c : cases) {
    XNTest::Bytes all = Channels(c.red);
    ASSERT_GE(all.size(), c.coded.size()) << c.what;
    EXPECT_EQ(XNTest::Bytes(all.begin(), all.begin() + Long(c.coded.size())), c.coded) << c.what;
  }
  EXPECT_TRUE(Channels({}).empty());
}
}  // namespace
