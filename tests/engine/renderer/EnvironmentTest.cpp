// Environment records: the "ENV\0" file (round trip, old bloom block, unknown versions, cut and
// damaged files, non-finite floats), saving by name and the "Environment" cache, and set / get
// against the display, sky, sun, clouds and fog (put back afterwards).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "base/Variant.h"
#include "cache/CacheMode.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "renderer/Clouds.h"
#include "renderer/Environment.h"
#include "renderer/EnvironmentPtr.h"
#include "renderer/Fog.h"
#include "renderer/Sky.h"
#include "renderer/Sun.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Byte offsets of the file with every name empty.
constexpr size_t BloomVersionAt = 4 + 1 + 1 + 1 + 12;
// Past the version byte come four one-byte values (on, half, maximum, blurs) and the original
// weight, which puts the scale at 19 + 9 = 28.
constexpr size_t BloomScaleAt = BloomVersionAt + 1 + 4 + 4;
constexpr size_t CloudsAt = BloomVersionAt + 1 + 4 + 16;
// Each of the four layers takes 32 bytes: scale 4, velocity 8, colour 16 and 4 for the length of
// an empty image name. With the 10 bytes before them, fog starts at 40 + 10 + 128 = 178.
constexpr size_t FogAt = CloudsAt + 1 + 1 + 8 + 4 * (4 + 8 + 16 + 4);
constexpr size_t SkyAt = FogAt + 1 + 2 + 4 + 12;
// The sky holds its version, the on flag, three floats, two colours, a 3 x 3 matrix and two name
// lengths: 90 bytes from 197, so the sun starts at 287.
constexpr size_t SunAt = SkyAt + 1 + 1 + 12 + 32 + 36 + 4 + 4;
// Comes to 359 bytes. A stored image name makes the file longer and moves whatever follows it, so
// the offsets hold only for records without images.
constexpr size_t FileSize = SunAt + 1 + 3 + 12 + 36 + 16 + 4;

// A record whose every value differs from its default (and from the others).
Environment Distinct() {
  // The images stay empty, which keeps the fixed offsets valid for the saved bytes.
  Environment e;
  e.ambient = {false, Vec(0.1f, 0.2f, 0.3f)};
  e.bloom = {false, false, true, 3, 0.5f, 0.25f, 0.125f, 1.5f};
  e.clouds.on = false, e.clouds.scaleY = 1.5f, e.clouds.maskContrast = 2.5f;
  for (Int i = 0; i < Environment::Clouds::Layers; i++) {
    Environment::CloudLayer &l = e.clouds.layers[i];
    l.scale = 0.7f + i, l.velocity = Vec2(-0.5f * i, 1e-30f), l.color = Vec4(0.1f * i, 0.2f, 0.3f, 0.4f);
  }
  e.fog = {true, true, 0.04f, Vec(0.6f, 0.7f, 0.8f)};
  e.sky.on = false, e.sky.frac = 0.5f, e.sky.densityExp = 0.75f, e.sky.horizonExp = 3;
  e.sky.horizonColor = Vec4(1, 2, 3, 4), e.sky.skyColor = Vec4(5, 6, 7, 8);
  // Deliberately not a pure rotation: the 2 on the z axis would be lost if loading or saving
  // normalised the matrix.
  e.sky.starOrientation = Matrix3(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 2));
  e.sun.draw = false, e.sun.blend = false, e.sun.glow = 7;
  e.sun.size = 0.3f, e.sun.highlightFront = 0.2f, e.sun.highlightBack = 0.1f;
  e.sun.pos = Vec(0, 1, 0), e.sun.lightColor = Vec(1, 0.5f, 0.25f), e.sun.raysColor = Vec(0.3f, 0.2f, 0.1f);
  e.sun.imageColor = Vec4(0.9f, 0.8f, 0.7f, 0.6f);
  return e;
}

Bytes Saved(const Environment &e) { return XNTest::SavedBytes(e, Str()); }

// Loads bytes into a record that held Distinct() before, so that a reset shows.
Bool Load(Environment &e, const Bytes &bytes) {
  e = Distinct();
  File f(bytes.data(), Int(bytes.size()));
  return e.load(f);
}

// Copies by memcpy because fields are packed without alignment; the fog density, for one, lies at
// byte 181.
void Put(Bytes &b, size_t at, Flt v) { std::memcpy(&b[at], &v, 4); }
Flt GetFlt(const Bytes &b, size_t at) {
  Flt v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// Saved once, on the first call, from a fresh record. The bloom defaults depend on EditorBuild(),
// so comparing with a fresh record holds in either program where fixed numbers would not.
const Bytes &DefaultBytes() {
  static const Bytes bytes = Saved(Environment());
  return bytes;
}
// Every stored field equal, bit for bit, with the same images.
void ExpectSame(const Environment &a, const Environment &b) {
  EXPECT_EQ(Saved(a), Saved(b));
  // The images are compared by address, so both records must share the very same cached object.
  for (Int i = 0; i < Environment::Clouds::Layers; i++) EXPECT_EQ(a.clouds.layers[i].image.get(), b.clouds.layers[i].image.get());
  EXPECT_EQ(a.sky.stars.get(), b.sky.stars.get());
  EXPECT_EQ(a.sky.skybox.get(), b.sky.skybox.get());
  EXPECT_EQ(a.sun.image.get(), b.sun.image.get());
}
void ExpectDefault(const Environment &e) { EXPECT_EQ(Saved(e), DefaultBytes()); }

TEST(EnvironmentFile, EveryFieldRoundTripsAndTheLayoutIsFixed) {
  const Environment d;
  // Pins a few defaults to literal values, since ExpectDefault only compares one record with
  // another and would not notice a changed default.
  EXPECT_EQ(d.sun.glow, 128);
  EXPECT_EQ(d.clouds.layers[1].scale, 0.41666666f);
  EXPECT_EQ(d.clouds.layers[3].velocity.x, 0.004f);
  EXPECT_EQ(d.sky.starOrientation.y.y, 1);

  Environment e = Distinct();
  Bytes bytes = Saved(e);
  ASSERT_EQ(bytes.size(), FileSize);
  EXPECT_EQ(std::memcmp(bytes.data(), "ENV\0", 4), 0);
  EXPECT_EQ(bytes[BloomVersionAt], 1);
  EXPECT_EQ(GetFlt(bytes, BloomScaleAt), 0.25f);
  EXPECT_EQ(bytes[SunAt + 3], 7);  // the glow byte

  Environment back;
  // Load fills the record with Distinct() first, so a field that load() skipped would show here as
  // not default. The second load, of Distinct()'s own bytes, could not reveal that by itself.
  ASSERT_TRUE(Load(back, DefaultBytes()));
  ExpectDefault(back);
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_FALSE(back.ambient.on);
  EXPECT_TRUE(back.bloom.maximum);
  EXPECT_EQ(back.bloom.blurs, 3);
  EXPECT_EQ(back.clouds.layers[3].scale, 3.7f);
  EXPECT_EQ(back.clouds.layers[2].velocity.y, 1e-30f);
  EXPECT_TRUE(back.fog.affectSky);
  EXPECT_EQ(back.sky.starOrientation.z.z, 2);
  EXPECT_EQ(back.sun.raysColor.x, 0.3f);
  ExpectSame(back, e);
}

// Only the version byte changes, so both versions share one layout. Version 0 reads the stored
// scale 0.25 as 0.5 and leaves its neighbour, the cut, as it is.
TEST(EnvironmentFile, OldBloomBlockDoublesItsScale) {
  Bytes bytes = Saved(Distinct());
  bytes[BloomVersionAt] = 0;
  Environment e;
  ASSERT_TRUE(Load(e, bytes));
  EXPECT_EQ(e.bloom.scale, 0.5f);
  EXPECT_EQ(e.bloom.cut, 0.125f);
}

// Every failure leaves all sub-records at their defaults, also those read before the bad one.
TEST(EnvironmentFile, BadFilesLoadAsDefaults) {
  // Each case spoils one byte of a good file. Bloom needs the value 2, since its versions 0 and 1
  // both load.
  const Bytes good = Saved(Distinct());
  struct Case {
    const char *what;
    size_t at;
    Byte value;
  } cases[] = {
      {"magic", 3, 'X'},           {"file version", 4, 1},        {"ambient version", 5, 1}, {"bloom version", BloomVersionAt, 2},
      {"clouds version", CloudsAt, 1}, {"fog version", FogAt, 9}, {"sky version", SkyAt, 1}, {"sun version", SunAt, 3},
  };
  for (const Case &c : cases) {
    Bytes bytes = good;
    bytes[c.at] = c.value;
    Environment e;
    EXPECT_FALSE(Load(e, bytes)) << c.what;
    ExpectDefault(e);
  }
  // Every proper prefix, from 0 to 358 bytes, must be refused. The fuller comparison with the
  // defaults runs for every 37th length only, ten in all.
  for (size_t n = 0; n < good.size(); n++) {
    Environment e;
    EXPECT_FALSE(Load(e, Bytes(good.begin(), good.begin() + n))) << n;
    if (n % 37 == 0) ExpectDefault(e);
  }
  // A name whose stored length runs past the end (the sun's image, the last field).
  Bytes bytes = good;
  // Claims 5 characters where only 4 bytes follow, so the name cannot be read whole. Everything
  // before it is valid, which makes this the latest point at which a load can fail.
  UInt length = 5;
  std::memcpy(&bytes[FileSize - 4], &length, 4);
  bytes.insert(bytes.end(), {'a', 'b', 'c', 'd'});
  Environment e;
  EXPECT_FALSE(Load(e, bytes));
  ExpectDefault(e);
}

TEST(EnvironmentFile, NonFiniteFloatsTakeTheirDefaults) {
  Bytes bytes = Saved(Distinct());
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN(), inf = std::numeric_limits<Flt>::infinity();
  // A value that is not finite does not fail the load. It is replaced alone: the cut beside this
  // scale stays 0.125, and below, skyColor.x stays 5 while y takes its default.
  Put(bytes, BloomScaleAt, nan);
  // The density follows the version byte and two flags.
  Put(bytes, FogAt + 3, -inf);             // density
  // Skips the version and the flag (2), three floats (12), horizonColor (16) and skyColor.x (4).
  Put(bytes, SkyAt + 2 + 12 + 16 + 4, inf);  // skyColor.y
  Environment e;
  ASSERT_TRUE(Load(e, bytes));
  const Environment d;
  EXPECT_EQ(e.bloom.scale, d.bloom.scale);
  EXPECT_EQ(e.bloom.cut, 0.125f);
  EXPECT_EQ(e.fog.density, d.fog.density);
  EXPECT_EQ(e.sky.skyColor.y, d.sky.skyColor.y);
  EXPECT_EQ(e.sky.skyColor.x, 5);
}

TEST(EnvironmentFile, SavedByNameThroughTheCacheWithImagesByRelativeName) {
  XNTest::TempFolder dir;
  // The image files named below are never created, so the cache is put in its dummy mode for the
  // test; mode() returns the previous one for the end.
  UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  {
    // The inner scope lets go of the record pointer and its images before the cache is emptied
    // below.
    Environment e = Distinct();
    e.sky.skybox.require(XNTest::Name(dir / "sky/box.gfx"));
    e.clouds.layers[2].image.require(XNTest::Name(dir / "c.gfx"));
    Str name = XNTest::Name(dir / "a.env");
    ASSERT_TRUE(e.save(name));
    // No "@new" file may be left beside the record after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.env@new"));
    std::string text = [&] {
      Bytes b = XNTest::ReadBytes(dir / "a.env");
      return std::string(b.begin(), b.end());
    }();
    EXPECT_NE(text.find("box.gfx"), std::string::npos);
    EXPECT_EQ(text.find(dir.path), std::string::npos);  // relative to the file's folder

    EnvironmentPtr cached(name);
    ASSERT_TRUE(cached);
    ExpectSame(*cached, e);
    EXPECT_FALSE(Environment().load(XNTest::Name(dir / "missing.env")));
  }
  Environments.delayRemoveNow();
  ImageCache.mode(mode);
}

// set and get on the engine's state; the fixture puts the state back.
class EnvironmentState : public ::testing::Test {
 protected:
  // Keeps the engine's state as a record, and the cloud layers as plain copies as well, because a
  // record's colours come back from 8-bit channels.
  void SetUp() override {
    saved_.get();
    for (Int i = 0; i < LayeredClouds::MaxLayers; i++) layers_[i] = Clouds.layered.layer[i];
    images_ = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  }
  void TearDown() override {
    // The record goes back first, since set() writes the cloud layers too; the exact copies then
    // replace what it wrote.
    saved_.set();
    for (Int i = 0; i < LayeredClouds::MaxLayers; i++) Clouds.layered.layer[i] = layers_[i];
    ImageCache.mode(images_);
  }
  Environment saved_;
  CloudLayer layers_[LayeredClouds::MaxLayers];
  UInt images_ = 0;
};

TEST_F(EnvironmentState, BloomOffKeepsTheCut) {
  Environment e;
  // Off, but with values that are not neutral, so that the neutral 1, 0 and 1 expected below can
  // only come from the flag.
  e.bloom = {false, false, true, 3, 0.5f, 0.25f, 0.125f, 1.5f};
  e.set();
  EXPECT_EQ(D.bloomOriginal(), 1);
  EXPECT_EQ(D.bloomScale(), 0);
  EXPECT_EQ(D.bloomContrast(), 1);
  EXPECT_EQ(D.bloomCut(), 0.125f);
  EXPECT_EQ(D.bloomMaximum, 1);
  EXPECT_EQ(D.bloomBlurs(), 3);
  Environment back;
  back.get();
  EXPECT_FALSE(back.bloom.on);
  EXPECT_EQ(back.bloom.cut, 0.125f);
}

TEST_F(EnvironmentState, GetAfterSetGivesTheSameRecord) {
  Environment e = Distinct();
  // Parts that are off do not survive the trip: set() writes black for the ambient and a scale of
  // 0 for bloom, and get() could not recover the record's values.
  e.ambient.on = e.clouds.on = e.sky.on = true;
  e.bloom.on = true;
  e.clouds.layers[0].color = Vec4(0, 0.2f, 1, 0.4f);  // colours pass through 8-bit channels
  e.clouds.layers[1].color = Vec4(1, 1, 1, 1);
  e.clouds.layers[0].image.require(u"layer0.gfx");
  e.clouds.layers[1].image.require(u"layer1.gfx");
  e.clouds.layers[2].image.clear(), e.clouds.layers[3].image.clear();
  // Only the two layers with an image count after set(), so the others must hold defaults for the
  // records to match.
  for (Int i = 2; i < Environment::Clouds::Layers; i++) e.clouds.layers[i] = Environment().clouds.layers[i];
  e.sky.frac = 0.5f;
  e.sky.stars.require(u"stars.gfx");
  e.sky.skybox.require(u"box.gfx");
  e.sun.image.require(u"sun.gfx");
  e.sun.imageColor = Vec4(1, 0.2f, 0, 0.6f);
  e.set();
  EXPECT_EQ(Clouds.layered.layerCount(), 2);
  EXPECT_EQ(Sky.skyboxGet(0).get(), e.sky.skybox.get());
  EXPECT_EQ(Fog.density, 0.04f);

  Environment back;
  back.get();
  for (Int i = 0; i < 2; i++) EXPECT_EQ(back.clouds.layers[i].color, Color(e.clouds.layers[i].color).asVec4());
  // The colours were checked against their 8-bit form above. Putting the originals back lets
  // ExpectSame compare all the other fields bit for bit.
  back.clouds.layers[0].color = e.clouds.layers[0].color, back.clouds.layers[1].color = e.clouds.layers[1].color;
  EXPECT_EQ(back.sun.imageColor, Color(e.sun.imageColor).asVec4());
  back.sun.imageColor = e.sun.imageColor;
  ExpectSame(back, e);

  Environment off;
  off.ambient.on = off.sky.on = false;
  // The layer has an image, so the count of 0 below comes from the clouds being off and not from
  // an empty layer.
  off.clouds.layers[0].image.require(u"layer0.gfx");
  off.clouds.on = false;
  off.set();
  EXPECT_EQ(D.ambColor(), Vec(0, 0, 0));
  EXPECT_FALSE(Sky.isVisible());
  EXPECT_EQ(Clouds.layered.layerCount(), 0);
}
}  // namespace

// A new record's ambient and bloom: the editor blurs once at scale 0.5, the tutorial twice at 0.6;
// the rest of both sub-records, and a reset record, alike.
TEST(EnvironmentVariants, NewRecordStartsFromTheProgramsBloom) {
  Environment env;
  const Bool editor = EditorBuild();
  EXPECT_TRUE(env.ambient.on);
  EXPECT_EQ(env.ambient.color.x, 0.4f);
  const Environment::Bloom &b = env.bloom;
  EXPECT_EQ((std::vector<Int>{b.on, b.half, b.maximum, b.blurs}), (std::vector<Int>{1, 1, 0, editor ? 1 : 2}));
  EXPECT_EQ(b.originalWeight, 1.0f);
  EXPECT_EQ(b.scale, editor ? 0.5f : 0.6f);
  EXPECT_EQ(b.cut, 0.3f);
  // Moves both values that depend on the program away from their defaults, so reset() has to
  // choose them again.
  env.bloom.scale = 2;
  env.bloom.blurs = 4;
  env.reset();
  EXPECT_EQ(env.bloom.scale, editor ? 0.5f : 0.6f);
  EXPECT_EQ(env.bloom.blurs, editor ? 1 : 2);
}
