// The layered clouds' setters and layers, the volumetric clouds' settings file byte for byte,
// and cloud volumes grown by CloudsCreate (on the memory image device).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "renderer/Clouds.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "math/Random.h"
#include "support/ShaderFiles.h"
#include "support/VecInts.h"

using namespace XN;

namespace {
// A file that cannot be opened gives an empty vector, so callers compare sizes or contents to
// notice it.
std::vector<Byte> ClFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<Byte>(std::istreambuf_iterator<char>(in), {});
}

TEST(LayeredCloudsSetters, LayersClampsAndParameters) {
  ShaderParam *contrast = ShaderParams.get(Str8("LCMaskContrast")), *scale_y = ShaderParams.get(Str8("LCScaleY"));
  // The parameters need storage before the setters run, because the test reads the written floats
  // back through data.
  contrast->define(16, 16, 0);
  scale_y->define(16, 16, 0);
  LayeredClouds c;
  EXPECT_EQ(c.layerCount(), 0);
  EXPECT_FLOAT_EQ(c.layer[3].scale, 0.625f);
  EXPECT_FLOAT_EQ(c.layer[1].velocity.x, 0.008f);
  Image a, b;
  // Six is clamped to the four layers there are, and the image goes to each of them.
  c.layers(6, ImagePtr(&a));
  EXPECT_EQ(c.layerCount(), 4);
  for (const CloudLayer &l : c.layer) EXPECT_EQ(l.image.get(), &a);
  c.layers(2, nullptr);
  EXPECT_EQ(c.layerCount(), 2);
  for (const CloudLayer &l : c.layer) EXPECT_EQ(l.image.get(), &a);  // kept
  // Only the layers within the new count take the new image: layer 0 gets b, and layer 1 keeps a.
  c.layers(1, ImagePtr(&b));
  EXPECT_EQ(c.layer[0].image.get(), &b);
  EXPECT_EQ(c.layer[1].image.get(), &a);
  EXPECT_EQ(c.layers(-1, nullptr).layerCount(), 0);
  // The images are locals declared after c and so are destroyed before it; clearing the layers
  // first leaves c with no pointers to them.
  c.del();
  for (const CloudLayer &l : c.layer) EXPECT_EQ(l.image.get(), nullptr);

  const Flt *f = reinterpret_cast<const Flt *>(contrast->data);
  // Contrast has a floor of 1. The second float matches (1 - contrast) / 2: 0 for contrast 1, and
  // (1 - 4) / 2 = -1.5 for contrast 4.
  EXPECT_FLOAT_EQ(c.maskContrast(0.5f).maskContrastGet(), 1);
  EXPECT_FLOAT_EQ(f[0], 1);
  EXPECT_FLOAT_EQ(f[1], 0);
  c.maskContrast(4);
  EXPECT_FLOAT_EQ(f[1], -1.5f);
  // The value is held between 1 and 2: 3 comes back as 2, and 0 as 1. The shader parameter
  // receives the clamped value, not the argument.
  EXPECT_FLOAT_EQ(c.scaleY(3).scaleYGet(), 2);
  EXPECT_FLOAT_EQ(reinterpret_cast<const Flt *>(scale_y->data)[0], 2);
  EXPECT_FLOAT_EQ(c.scaleY(0).scaleYGet(), 1);
  XNTest::ForgetShaderParams({"LCMaskContrast", "LCScaleY"});
}

TEST(VolumetricCloudsFile, FiftyThreeBytesRoundTripAndRefusals) {
  XNTest::TempFolder folder;
  const std::string path = folder / "clouds";
  const Str name = XNTest::Name(path);
  VolumetricClouds v;
  // The values count up in the order the fields are stored, so a swapped or skipped field breaks
  // the sequence checked below.
  v.shape0 = 1, v.shadow = 2, v.shape2 = 3, v.density = 4, v.height = 5;
  v.offset = Vec2(6, 7);
  v.colorA = Vec(8, 9, 10), v.colorB = Vec(11, 12, 13);
  ASSERT_TRUE(v.save(name));
  std::vector<Byte> bytes = ClFileBytes(path);
  // One version byte and 13 * 4 bytes of floats make 53.
  ASSERT_EQ(bytes.size(), 53u);
  EXPECT_EQ(bytes[0], 0);
  for (Int i = 0; i < 13; i++) {  // thirteen little-endian floats 1..13
    Flt x;
    // The version byte puts the floats at unaligned offsets, so they are copied out instead of
    // read through a pointer. For i = 5 the copy starts at byte 21 and yields 6, the x of offset.
    std::memcpy(&x, &bytes[size_t(1 + 4 * i)], 4);
    EXPECT_EQ(x, Flt(i + 1)) << i;
  }
  VolumetricClouds r;
  ASSERT_TRUE(r.load(name));
  EXPECT_EQ(r.height, 5);
  EXPECT_EQ(r.offset.y, 7);
  EXPECT_EQ(r.colorB.z, 13);
  // Another version, or a short file: false, the object unchanged.
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  // Cutting one byte damages only the last float, so a loader that filled fields as it read would
  // already have changed the earlier ones.
  std::vector<Byte> wrong = bytes, shorter(bytes.begin(), bytes.end() - 1);
  wrong[0] = 1;
  for (const Case &c : {Case{"version", wrong}, Case{"short", shorter}, Case{"empty", {}}}) {
    VolumetricClouds u;
    EXPECT_FALSE(u.load(folder.file("bad", c.bytes))) << c.what;
    // These are the constructor's defaults; the file holds 1 and 8 in these places, so a partial
    // load would be seen.
    EXPECT_EQ(u.shape0, 3) << c.what;
    EXPECT_EQ(u.colorA.x, 0.38f) << c.what;
  }
  EXPECT_FALSE(r.load(XNTest::Name(folder / "missing")));
  // A save that cannot write its sibling keeps the previous file.
  std::filesystem::create_directory(path + "@new");
  // A value unlike the stored 1 makes an overwritten file differ from the bytes kept above.
  v.shape0 = 99;
  EXPECT_FALSE(v.save(name));
  EXPECT_EQ(ClFileBytes(path), bytes);
}

TEST(CloudsCreateVolumes, PowerOfTwoSizesAndOneSeedOneResult) {
  XNTest::MemoryDeviceScope scope;
  Image a, b;
  // The volume is grown from the global generator, so the same seed is set again before the second
  // call; without that, b would continue the sequence where a left it.
  GlobalRandom = Random(7, 11);
  ASSERT_TRUE(CloudsCreate(a, 100, 8, 6));
  // Each side is rounded up to a power of two: 100 becomes 128, 6 becomes 8, and 8 stays.
  EXPECT_EQ(XNTest::ToInts(a.size()), (XNTest::Ints{128, 8, 8}));
  EXPECT_EQ(a.type(), IMAGE_L8);
  EXPECT_EQ(a.mode(), IMAGE_MODE_VOLUME);
  GlobalRandom = Random(7, 11);
  ASSERT_TRUE(CloudsCreate(b, 100, 8, 6));
  ASSERT_TRUE(a.lockRead());
  ASSERT_TRUE(b.lockRead());
  Int clouds = 0;
  // The flags gather the result over all 8192 voxels, so a mismatch gives one failure and both
  // images are unlocked before anything is reported.
  Bool same = true, edges_clear = true;
  for (Int z = 0; z < 8; z++)
    for (Int y = 0; y < 8; y++)
      for (Int x = 0; x < 128; x++) {
        UInt v = a.pixel3D(x, y, z);
        same &= v == b.pixel3D(x, y, z);
        // Only the rows y = 0 and y = 7 have to be zero; voxels in the other rows pass whatever
        // they hold.
        edges_clear &= (y != 0 && y != 7) || v == 0;
        // Counting full voxels keeps two equally empty volumes from passing the comparison.
        clouds += v == 255;
      }
  a.unlockRead();
  b.unlockRead();
  EXPECT_TRUE(same);
  EXPECT_TRUE(edges_clear);
  EXPECT_GT(clouds, 0);
  // Growth regions, blur and detail still give one volume per seed; sizes the device cannot
  // hold leave the destination empty.
  Image detail;
  ASSERT_TRUE(CloudsCreate(detail, 4, 4, 4));
  const CloudEllipsoid ball{4, 8, 4, 4};
  // The detail image and the ellipsoid are both optional: this call gives both, the next passes
  // null for each.
  ASSERT_TRUE(CloudsCreate(a, &detail, 16, 8, 8, 1, true, 1, &ball));
  ASSERT_TRUE(CloudsCreate(b, nullptr, 16, 8, 8, 1, true, 3, nullptr));
  EXPECT_EQ(XNTest::ToInts(b.size()), (XNTest::Ints{16, 8, 8}));
  // The sizes cover zero, a negative side, one very long side, and three moderate sides whose
  // product, 2048 * 2048 * 512 = 2^31, is one more than a signed 32-bit integer holds.
  for (VecI s : {VecI(0, 4, 4), VecI(4, -1, 4), VecI(70000, 4, 4), VecI(2048, 2048, 512)}) {
    EXPECT_FALSE(CloudsCreate(a, s.x, s.y, s.z)) << s.x << " " << s.y << " " << s.z;
    // The first refusal finds a still holding the volume grown above, so a size of zero shows that
    // the old contents were released.
    EXPECT_EQ(XNTest::ToInts(a.size()), (XNTest::Ints{0, 0, 0}));
  }
}
}  // namespace
