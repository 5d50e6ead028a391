// Water materials: the file (round trip of every float and name, versions, cut files, non-finite
// floats), saving by name and the "Water Material" cache, and the shader parameters set writes
// (clamped density, the bump channel, rewritten only for another material).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "cache/CacheMode.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "renderer/WaterMtrl.h"
#include "support/MemoryDisplay.h"
#include "support/ShaderFiles.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// The file starts with a version byte, then 17 floats from byte 1, four 12-byte vectors from byte
// 69 and the names from byte 117. The tests patch and check bytes at these offsets, so a new field
// has to move them.
constexpr size_t FloatsAt = 1, VecsAt = FloatsAt + 17 * 4, NamesAt = VecsAt + 4 * 12;

// Every float distinct from its default and from the others; the exact bits are kept.
WaterMtrl DistinctMtrl() {
  WaterMtrl m;
  Flt v = -3.25f;
  // Steps of 0.375 are exact in binary: the floats run from -3.25 to 2.75 without touching 0, and
  // the vectors go on from 3.125.
  for (Flt WaterMtrl::*field : WaterMtrl::FloatFields) m.*field = v, v += 0.375f;
  // Negative zero equals 0 under ==, so only a comparison of bits notices a lost sign.
  m.reflectFake = -0.0f;
  m.scaleBump = 1e-40f;  // a subnormal
  for (Vec WaterMtrl::*field : WaterMtrl::VecFields) (m.*field) = Vec(v, v + 1, v + 2), v += 3;
  return m;
}

Bytes Saved(const WaterMtrl &m, const Str &path = Str()) { return XNTest::SavedBytes(m, path); }

// The target starts with distinct values, so a failed load that leaves old fields behind is caught
// by ExpectDefault.
Bool Load(WaterMtrl &m, const Bytes &b) {
  m = DistinctMtrl();
  File f(b.data(), Int(b.size()));
  return m.load(f);
}

// Every float and vector equal bit for bit.
void ExpectSameValues(const WaterMtrl &a, const WaterMtrl &b) {
  for (Flt WaterMtrl::*field : WaterMtrl::FloatFields) EXPECT_EQ(std::memcmp(&(a.*field), &(b.*field), 4), 0);
  for (Vec WaterMtrl::*field : WaterMtrl::VecFields) EXPECT_EQ(std::memcmp(&(a.*field), &(b.*field), 12), 0);
}
void ExpectDefault(const WaterMtrl &m) {
  ExpectSameValues(m, WaterMtrl());
  EXPECT_FALSE(m.colorMap() || m.bumpMap() || m.normalMap || m.reflectionMap);
}

// Holds the image cache in dummy mode for a scope and puts the former mode back, as the test names
// images it never writes to disk.
struct DummyImages {
  UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  ~DummyImages() { ImageCache.mode(mode); }
};

TEST(WaterMtrlFile, EveryFloatAndNameRoundTrips) {
  XNTest::TempFolder dir;
  DummyImages dummies;
  {
    WaterMtrl m = DistinctMtrl();
    m.colorMap(ImagePtr().require(XNTest::Name(dir / "tex/color.gfx")));
    m.normalMap.require(XNTest::Name(dir / "n.gfx"));
    m.reflectionMap.require(XNTest::Name(dir / "tex/r.gfx"));
    // Setting the colour map alone also gives the bump map, which is why the file holds three
    // names and not four.
    EXPECT_EQ(m.bumpMap().get(), m.colorMap().get());
    Str name = XNTest::Name(dir / "w.wmtrl");
    ASSERT_TRUE(m.save(name));
    // No "@new" file may remain beside the finished one after a save.
    EXPECT_FALSE(std::filesystem::exists(dir / "w.wmtrl@new"));
    Bytes bytes = XNTest::ReadBytes(dir / "w.wmtrl");
    // Each name is a 4-byte length and its characters: 117 + 12 + 27 = 156 bytes.
    ASSERT_EQ(bytes.size(), NamesAt + 3 * 4 + 13 + 5 + 9);  // "tex\color.gfx", "n.gfx", "tex\r.gfx"
    EXPECT_EQ(bytes[0], 0);
    // rough is the eighth float (index 7) and color the second vector, which pins the order of the
    // fields in the file.
    EXPECT_EQ(std::memcmp(&bytes[FloatsAt + 7 * 4], &m.rough, 4), 0);
    EXPECT_EQ(std::memcmp(&bytes[VecsAt + 12], &m.color, 12), 0);
    std::string text(bytes.begin() + NamesAt, bytes.end());
    EXPECT_EQ(text.find(dir.path), std::string::npos);  // relative to the file's folder

    WaterMtrl back;
    File f(bytes.data(), Int(bytes.size()));
    // The names are stored relative, so load needs the folder to reach the same cached images.
    ASSERT_TRUE(back.load(f, XNTest::Name(dir.path + "/")));
    ExpectSameValues(back, m);
    EXPECT_EQ(back.colorMap().get(), m.colorMap().get());
    EXPECT_EQ(back.bumpMap().get(), m.colorMap().get());
    EXPECT_EQ(back.normalMap.get(), m.normalMap.get());
    EXPECT_EQ(back.reflectionMap.get(), m.reflectionMap.get());

    WaterMtrlPtr cached(name);
    ASSERT_TRUE(cached);
    ExpectSameValues(*cached, m);
    EXPECT_EQ(cached->normalMap.get(), m.normalMap.get());
  }
  // Comes after the inner block, when the cached pointer and the materials holding images are
  // gone.
  WaterMtrls.delayRemoveNow();
}

TEST(WaterMtrlFile, BadFilesLoadAsDefaults) {
  const Bytes good = Saved(DistinctMtrl());
  // Without images the three names are just zero lengths, 12 bytes.
  ASSERT_EQ(good.size(), NamesAt + 12);
  WaterMtrl m;
  ASSERT_TRUE(Load(m, good));
  ExpectSameValues(m, DistinctMtrl());

  Bytes version = good;
  version[0] = 1;
  EXPECT_FALSE(Load(m, version));
  ExpectDefault(m);
  // Cuts the file at every length from 0 to one byte short, so each field and each name length is
  // cut at least once.
  for (size_t n = 0; n < good.size(); n++) {
    EXPECT_FALSE(Load(m, Bytes(good.begin(), good.begin() + n))) << n;
    ExpectDefault(m);
  }
  Bytes long_name = good;
  UInt length = 3;
  // The third length is the file's last four bytes; it now claims 3 characters where only 2
  // follow.
  std::memcpy(&long_name[NamesAt + 8], &length, 4);
  long_name.insert(long_name.end(), {'a', 'b'});
  EXPECT_FALSE(Load(m, long_name));
  ExpectDefault(m);
  EXPECT_FALSE(m.load(u"/nonexistent/w.wmtrl"));
}

TEST(WaterMtrlFile, NonFiniteFloatsTakeTheirDefaults) {
  Bytes bytes = Saved(DistinctMtrl());
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN(), inf = std::numeric_limits<Flt>::infinity();
  std::memcpy(&bytes[FloatsAt], &nan, 4);             // density
  std::memcpy(&bytes[FloatsAt + 16 * 4], &inf, 4);    // fresnelRough
  std::memcpy(&bytes[VecsAt + 3 * 12 + 4], &nan, 4);  // colorUnder1.y
  WaterMtrl m;
  // A non-finite value does not fail the load. Only that component takes its default:
  // colorUnder1.y is replaced while colorUnder1.x keeps the file's value.
  ASSERT_TRUE(Load(m, bytes));
  const WaterMtrl d, s = DistinctMtrl();
  EXPECT_EQ(m.density, d.density);
  EXPECT_EQ(m.fresnelRough, d.fresnelRough);
  EXPECT_EQ(m.colorUnder1.y, d.colorUnder1.y);
  EXPECT_EQ(m.colorUnder1.x, s.colorUnder1.x);
  EXPECT_EQ(m.densityAdd, s.densityAdd);
}

// set on parameters defined by the test and removed afterwards.
class WaterMtrlSet : public XNTest::MemoryDisplay {
 protected:
  static constexpr const char *Names[] = {"WaterDns", "WaterRgh_2", "WaterBumpDot", "WaterCol"};
  void SetUp() override {
    MemoryDisplay::SetUp();
    // Each parameter gets 16 bytes, room for the four floats the tests read through F.
    for (const char *n : Names) ShaderParams.get(Str8(n))->define(16, 16, 0);
    // Makes the first set of each test write, whatever material was set before.
    WaterMtrl::forget();
  }
  void TearDown() override {
    WaterMtrl::forget();
    XNTest::ForgetShaderParams({Names[0], Names[1], Names[2], Names[3]});
    MemoryDisplay::TearDown();
  }
  // Dereferences the lookup directly, so the name must be one that SetUp defined.
  static ShaderParam &P(const char *name) { return *FindShaderParam(name); }
  static const Flt *F(const char *name) { return reinterpret_cast<const Flt *>(P(name).data); }
  // Clears the changed flags, so that Marked afterwards tells whether set wrote any of the four
  // parameters.
  static void Unmark() {
    for (const char *n : Names) *P(n).changed = 0;
  }
  static Bool Marked() {
    for (const char *n : Names)
      if (*P(n).changed) return true;
    return false;
  }
};

TEST_F(WaterMtrlSet, DensityClampAndBumpChannel) {
  struct Case {
    // The density is held within 0.01 to 0.9999, so 1 becomes 0.9999 and both 0 and -2 become
    // 0.01.
    Flt density;
    Flt written;
  } cases[] = {{1, 0.9999f}, {0, 0.01f}, {0.5f, 0.5f}, {-2, 0.01f}};
  for (const Case &c : cases) {
    WaterMtrl m;
    m.density = c.density;
    m.rough = 3;
    m.set();
    EXPECT_EQ(F("WaterDns")[0], c.written) << c.density;
    EXPECT_EQ(F("WaterDns")[1], m.densityAdd);
    // The shader gets half the roughness: 3 is written as 1.5.
    EXPECT_EQ(F("WaterRgh_2")[0], 1.5f);
    // The next round's m may sit at the same address, so the last material is forgotten to make
    // set write again.
    WaterMtrl::forget();
  }
  struct Bump {
    Int type;
    // The dot picks the channel holding the bump height: red for the one-channel L8 and F32, alpha
    // for formats that have one.
    Vec4 dot;
  } bumps[] = {{IMAGE_L8, Vec4(1, 0, 0, 0)}, {IMAGE_F32, Vec4(1, 0, 0, 0)}, {IMAGE_R8G8B8A8, Vec4(0, 0, 0, 1)}, {IMAGE_A8, Vec4(0, 0, 0, 1)}};
  for (const Bump &b : bumps) {
    Image image;
    ASSERT_TRUE(image.createTry(4, 4, 1, b.type, IMAGE_MODE_MEMORY)) << b.type;
    WaterMtrl m;
    m.colorMap(ImagePtr(&image));
    EXPECT_TRUE(m.waves());
    m.set();
    EXPECT_EQ(std::memcmp(F("WaterBumpDot"), &b.dot, 16), 0) << b.type;
    m.colorMap(nullptr);
    WaterMtrl::forget();
  }
  WaterMtrl plain;
  EXPECT_FALSE(plain.waves());
  plain.set();
  // With no bump map the dot still selects alpha.
  EXPECT_EQ(F("WaterBumpDot")[3], 1);
}

TEST_F(WaterMtrlSet, WrittenOnlyForAnotherMaterial) {
  WaterMtrl a, b;
  b.color = Vec(1, 0, 0);
  Int writes = 0;
  // Counts calls that wrote something, not parameters: one set adds at most 1.
  auto set = [&](const WaterMtrl &m) {
    Unmark();
    m.set();
    writes += Marked();
  };
  set(a);
  set(a);
  set(a);
  EXPECT_EQ(writes, 1);
  set(b);
  EXPECT_EQ(F("WaterCol")[0], 1);
  set(b);
  EXPECT_EQ(writes, 2);
  // Even the material set last is written again after this.
  WaterMtrl::forget();  // a new frame
  set(b);
  EXPECT_EQ(writes, 3);
  b.reset();  // a reset or load forgets too
  set(b);
  EXPECT_EQ(writes, 4);
  // reset put the default colour back, so x goes from 1 to 0.42, which shows that the new values
  // were really written.
  EXPECT_EQ(F("WaterCol")[0], 0.42f);
}
}  // namespace
