/*
 * Tests the stored form of a heightmap: a version, the bodies of four images (heights, colours,
 * indices, weights) and a material palette. Maps are saved to memory and loaded back, with the
 * bytes checked against exact sizes and palettes. Older versions and malformed data are written
 * field by field, since saving yields just the current form. A load that fails must leave the map
 * empty, whatever it held before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "file/File.h"
#include "image/Image.h"
#include "support/Bytes.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct HeightmapFile : testing::Test {
  AnyMaterials materials;

  static Bytes Saved(const Heightmap &h, CChar *path = nullptr) {
    File f;
    f.writeMem();
    EXPECT_TRUE(h.save(f, path));
    return Bytes(f.memData(), f.memData() + f.size());
  }
  static Bool Load(Heightmap &h, const Bytes &bytes, CChar *path = nullptr) {
    File f(bytes.data(), Int(bytes.size()));
    return h.load(f, path);
  }
  // A stored form written field by field: the version, four image bodies, then palette.
  static Bytes Written(UInt version, const Image &height, const Image &color, const Image &index, const Image &weight,
                       const std::function<void(File &)> &palette) {
    // The four bodies must be written in this order, as nothing but their position tells them
    // apart; an image without pixels stands for absent colours.
    File f;
    f.writeMem();
    f.putVarUInt(version);
    EXPECT_TRUE(height.saveData(f) && color.saveData(f) && index.saveData(f) && weight.saveData(f));
    palette(f);
    return Bytes(f.memData(), f.memData() + f.size());
  }
  static Image Filled(Int w, Int h, IMAGE_TYPE type, const Color &c) {
    Image image(w, h, 1, type, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) image.setColor(x, y, c);
    return image;
  }
  static void ExpectEmpty(const Heightmap &h) {
    EXPECT_FALSE(h.is());
    EXPECT_FALSE(h.hasColor());
    EXPECT_EQ(h.materials(), 0);
    VecB i, w;
    EXPECT_FALSE(h.getMaterialIndex(0, 0, i, w));
  }
};

// An identifier from 32 hexadecimal digits, byte 15 first.
UID Hex(const char16_t *digits) {
  UID id;
  EXPECT_TRUE(id.fromHex(digits));
  return id;
}

UInt Bits(Flt f) {
  // Comparing bits is stricter than ==, which takes 0 and -0 as equal; memcpy reads them without
  // breaking the aliasing rules.
  UInt u;
  std::memcpy(&u, &f, 4);
  return u;
}

// A name of the 32-bit length form, 8-bit.
void PutName32(File &f, const char16_t *name) { f.putStr32(Str(name)); }
}  // namespace

TEST_F(HeightmapFile, SaveThenLoadKeepsHeightsExactlyAndPaletteByIdentifier) {
  // An identifier is stored as a byte count and its low bytes without the leading zeros: the first
  // takes 3 bytes (11 22 33), the second all 16 because its top byte is set.
  const UID short_id = Hex(u"00000000000000000000000000332211"), long_id = Hex(u"80000000000000000000000000000001");
  MaterialPtr a(short_id), b(long_id);
  Heightmap h;
  Flat(h, 9, 0, a);
  for (Int y = 0; y < 9; y++)
    for (Int x = 0; x < 9; x++) h.height(x, y, (x - 4) * 1.1e-3f + y * 77.7f + 1e-40f);
  h.colorF(1, 1, Vec(0.5f, 0.25f, 2));
  // b is new to the palette and becomes entry 2. Weights 1 and 3 scale to 0.25 and 0.75, which are
  // saved as the bytes 64 and 191.
  h.setMaterial(2, 2, b, a, nullptr, Vec(1, 3, 0));
  const Bytes bytes = Saved(h);

  // Version, the four bodies (16-byte headers, tight rows), then the palette exactly.
  const Bytes palette = {0x01, 0x03, 0x00, 0x03, 0x11, 0x22, 0x33, 0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80};
  ASSERT_EQ(bytes.size(), 1 + (16 + 81 * 4) + 3 * (16 + 81 * 3) + palette.size());
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(Bytes(bytes.end() - Long(palette.size()), bytes.end()), palette);

  Heightmap back;
  Flat(back, 3, 5);
  ASSERT_TRUE(Load(back, bytes));
  ASSERT_EQ(back.resolution(), 9);
  for (Int y = 0; y < 9; y++)
    for (Int x = 0; x < 9; x++) EXPECT_EQ(Bits(back.height(x, y)), Bits(h.height(x, y))) << x << "," << y;
  // F32_3 colours and weights come back as bytes.
  EXPECT_EQ(Of(back.colorF(1, 1)), Of(Vec(128 * Color::byteToUnit, 64 * Color::byteToUnit, 1)));
  EXPECT_EQ(Of(back.colorF(0, 0)), Of(Vec(1, 1, 1)));
  EXPECT_EQ(Of(WeightsF(back, 2, 2)), Of(Vec(64 * Color::byteToUnit, 191 * Color::byteToUnit, 0)));
  ExpectIndex(back, 2, 2, VecB(2, 1, 0), VecB(64, 191, 0));
  ExpectIndex(back, 0, 0, VecB(1, 0, 0), VecB(255, 0, 0));
  ASSERT_EQ(back.materials(), 3);
  EXPECT_EQ(back.material(0).get(), nullptr);
  EXPECT_EQ(back.material(1).get(), a.get());
  EXPECT_EQ(back.material(2).get(), b.get());
  // The rounding to bytes happened in the first save, so saving the loaded map repeats it exactly.
  EXPECT_EQ(Saved(back), bytes);

  // An empty map is a valid stored form: loading it succeeds and clears what back held.
  Heightmap empty;
  ASSERT_TRUE(Load(back, Saved(empty)));
  ExpectEmpty(back);
}

TEST_F(HeightmapFile, MaterialsNamedOtherwiseKeepTheirNames) {
  MaterialPtr grass(u"Ground/grass", u"World/");
  Heightmap h;
  Flat(h, 3, 0, grass);
  const Bytes bytes = Saved(h, u"World/");
  // After 155 bytes of bodies: version 1, two entries, the null one and the name byte, then the
  // name "Ground/grass" relative to the folder (a length byte and 12 characters).
  const Bytes palette = {0x01, 0x02, 0x00, 0xFF};
  // The 155 bytes are the version (1), heights (16 + 9 * 4 = 52), absent colours (a 16-byte header
  // alone), and indices and weights (16 + 9 * 3 = 43 each).
  ASSERT_EQ(bytes.size(), 155 + palette.size() + 13);
  EXPECT_EQ(Bytes(bytes.begin() + 155, bytes.begin() + 159), palette);
  Heightmap back;
  ASSERT_TRUE(Load(back, bytes, u"World/"));
  EXPECT_EQ(back.material(1).get(), grass.get());
}

TEST_F(HeightmapFile, OlderFormsLoad) {
  MaterialPtr grass(u"grass"), rock(u"rock");
  Image height = Filled(3, 3, IMAGE_F32, Color(0, 0, 0, 0)), none, weight = Filled(3, 3, IMAGE_R8G8B8, Color(200, 55, 0, 255));
  height.setPixelF32(1, 2, 4.5f);
  auto names = [](File &f) {
    PutName32(f, u"");
    PutName32(f, u"grass");
    PutName32(f, u"rock");
  };
  // Version 0: indices in the stored pixels' B, G, R order, those at or above the count zeroed.
  const struct {
    // The first index comes from blue and the third from red, whatever the pixel layout: (1, 2, 9)
    // turns into (9, 2, 1), and 9 is not below the count 3, so (0, 2, 1) is loaded.
    IMAGE_TYPE type;
    Color stored;
    VecB loaded;
  } v0[] = {{IMAGE_R8G8B8, Color(1, 2, 9, 255), VecB(0, 2, 1)}, {IMAGE_B8G8R8A8, Color(2, 1, 0, 255), VecB(0, 1, 2)}};
  for (const auto &c : v0) {
    Heightmap h;
    ASSERT_TRUE(Load(h, Written(0, height, none, Filled(3, 3, c.type, c.stored), weight, [&](File &f) {
                       // Version 0 has no palette version, just a 32-bit count before the names.
                       f.putInt(3);
                       names(f);
                     })));
    EXPECT_EQ(h.height(1, 2), 4.5f);
    EXPECT_FALSE(h.hasColor());
    ExpectIndex(h, 2, 0, c.loaded, VecB(200, 55, 0));
    ASSERT_EQ(h.materials(), 3);
    EXPECT_EQ(h.material(1).get(), grass.get());
    EXPECT_EQ(h.material(2).get(), rock.get());
  }
  // Version 1 with palette version 0; its index bytes at or above the count are zeroed too.
  Heightmap h;
  // From version 1 on the indices are read in R, G, B order, so 2 stays first; 3 equals the count
  // and is already out of range.
  ASSERT_TRUE(Load(h, Written(1, height, none, Filled(3, 3, IMAGE_R8G8B8, Color(2, 3, 255, 255)), weight, [&](File &f) {
                     f.putVarUInt(0).putByte(3);
                     names(f);
                   })));
  ExpectIndex(h, 1, 1, VecB(2, 0, 0), VecB(200, 55, 0));
  EXPECT_EQ(h.material(2).get(), rock.get());
}

TEST_F(HeightmapFile, BadInputsLeaveItEmpty) {
  Heightmap valid;
  Flat(valid, 5, 1, MaterialPtr(u"grass"));
  valid.color(1, 1, Color(1, 2, 3, 255));
  const Bytes good = Saved(valid);
  Heightmap h;
  for (size_t n = 0; n < good.size(); n++) {
    // The map is filled again before each cut, so its emptiness afterwards comes from the failed
    // load.
    Flat(h, 3, 0, MaterialPtr(u"rock"));
    EXPECT_FALSE(Load(h, Bytes(good.begin(), good.begin() + Long(n)))) << n;
    ExpectEmpty(h);
  }

  Image height = Filled(3, 3, IMAGE_F32, Color(0, 0, 0, 0)), none, bytes3 = Filled(3, 3, IMAGE_R8G8B8, Color(0, 0, 0, 255));
  Image bytes5 = Filled(5, 5, IMAGE_R8G8B8, Color(0, 0, 0, 255)), wide = Filled(5, 3, IMAGE_F32, Color(0, 0, 0, 0));
  // The last load of this test succeeds with compact(1), so the cases using it fail for what else
  // they change.
  auto compact = [](Int count) { return [count](File &f) { f.putVarUInt(1).putByte(Byte(count)).put(nullptr, count); }; };
  const struct {
    const char *what;
    Bytes bytes;
  } bad[] = {
      {"version 2", Written(2, height, none, bytes3, bytes3, compact(1))},
      {"palette version 2", Written(1, height, none, bytes3, bytes3, [](File &f) { f.putVarUInt(2).putByte(0); })},
      {"indices of another size", Written(1, height, none, bytes5, bytes3, compact(1))},
      {"colours of another size", Written(1, height, bytes5, bytes3, bytes3, compact(1))},
      {"heights not square", Written(1, wide, none, bytes3, bytes3, compact(1))},
      {"no weights", Written(1, height, none, bytes3, none, compact(1))},
      {"weights without heights", Written(1, none, none, none, bytes3, compact(1))},
      {"more names than a palette holds", Written(0, height, none, bytes3, bytes3,
                                                   [](File &f) {
                                                     // 256 empty names really follow, so the data is not
                                                     // short and the count itself must be refused. A
                                                     // version 1 palette could not state it in its count
                                                     // byte.
                                                     f.putInt(256);
                                                     for (Int i = 0; i < 256; i++) f.putUInt(0);
                                                   })},
      {"a name past the end", Written(1, height, none, bytes3, bytes3, [](File &f) { f.putVarUInt(0).putByte(1).putUInt(50).putByte('a'); })},
      {"a count past the end", Written(0, height, none, bytes3, bytes3, [](File &f) { f.putInt(0x7FFFFFFF); })},
  };
  // The last two cases promise more than they hold: a name of length 50 with one character behind
  // it, and 0x7FFFFFFF names with none.
  for (const auto &c : bad) {
    Flat(h, 3, 0, MaterialPtr(u"rock"));
    EXPECT_FALSE(Load(h, c.bytes)) << c.what;
    ExpectEmpty(h);
  }
  // The same forms hold when well made.
  EXPECT_TRUE(Load(h, Written(1, height, none, bytes3, bytes3, compact(1))));
  EXPECT_EQ(h.resolution(), 3);
}
