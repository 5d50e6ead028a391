/*
 * Checks how world settings clamp, scale, print and store their area size, heightmap resolution,
 * path resolution and environment. The plain tests work on values alone, while the fixture's tests
 * pass bytes through in-memory files and a temporary folder. Expected bytes are spelled out, so a
 * change to the stored layout fails here. The environment cache is shared by the whole process, so
 * the fixture empties it and swaps its loader before each test, then installs a file loader
 * afterwards.
 */
#include "game/WorldSettings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file/File.h"
#include "renderer/Environment.h"
#include "string/Concat.h"
#include "support/Bytes.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::Join;

namespace {
// Accepts an environment without reading it, so an empty file can stand in for a real one.
Bool LoadAnyEnvironment(Environment &, const Str &, Ptr) { return true; }
// What the cache loads with outside this fixture.
Bool LoadEnvironmentFile(Environment &e, const Str &name, Ptr) { return e.load(name); }

// The cache is emptied before each swap of the loader, so nothing loaded under one is handed out
// under the other. The process id in the folder name keeps test processes running at the same time
// apart.
struct WorldSettingsFile : testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("xn_world_settings_" + std::to_string(::getpid()));

  WorldSettingsFile() {
    std::filesystem::create_directories(dir);
    Environments.del();
    Environments.setLoadUser(LoadAnyEnvironment, nullptr);
  }
  ~WorldSettingsFile() override {
    Environments.del();
    Environments.setLoadUser(LoadEnvironmentFile, nullptr);
    std::filesystem::remove_all(dir);
  }
  Str path(const char *name) const { return Str((dir / name).u16string().c_str()); }
  Str folder() const { return Str((dir.u16string() + u"/").c_str()); }

  // Returns a copy of the bytes, because the in-memory file that holds them ends with this call.
  static Bytes Saved(const WorldSettings &s, const Str &path) {
    File f;
    f.writeMem();
    EXPECT_TRUE(s.save(f, path));
    return Bytes(f.memData(), f.memData() + f.size());
  }
  static Bool Load(WorldSettings &s, const Bytes &bytes, const Str &path = Str()) {
    File f(bytes.data(), Int(bytes.size()));
    return s.load(f, path);
  }
  static void ExpectDefaults(const WorldSettings &s) {
    EXPECT_EQ(s.areaSize(), 32);
    EXPECT_EQ(s.hmRes(), 65);
    EXPECT_EQ(s.pathRes(), 32);
    EXPECT_EQ(s.environment().get(), nullptr);
  }
};

// version 0 fields: area size 16, heightmap 33, path 8.
const Bytes V0Body = {0x00, 0x00, 0x00, 0x80, 0x41, 0x21, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00};
}  // namespace

TEST(WorldSettings, SettersKeepTheirRanges) {
  WorldSettings s;
  // Pairs of input and result: the power of two nearest the input, plus one, kept within 2..129. A
  // tie goes down, so 96, midway between 64 and 128, gives 65, while 97 gives 129.
  const Int hm[][2] = {{0, 2}, {1, 2}, {2, 3}, {64, 65}, {65, 65}, {96, 65}, {97, 129}, {200, 129}, {-5, 2}, {6, 5}, {12, 9}, {13, 17}};
  for (const auto &c : hm) EXPECT_EQ(s.hmRes(c[0]).hmRes(), c[1]) << c[0];
  EXPECT_EQ(s.pathRes(0).pathRes(), 1);
  EXPECT_EQ(s.pathRes(100).pathRes(), 64);
  EXPECT_EQ(s.pathRes(17).pathRes(), 17);
  EXPECT_FLOAT_EQ(s.areaSize(0).areaSize(), 3.5e-5f);
  EXPECT_FLOAT_EQ(s.areaSize(-4).areaSize(), 3.5e-5f);
  EXPECT_EQ(s.areaSize(7.5f).areaSize(), 7.5f);
}

TEST(WorldSettings, ScalingRoundTripsAndCompares) {
  WorldSettings s, original;
  s.downscale();
  EXPECT_EQ(s.areaSize(), 16);
  // Halving acts on the resolution less one: (65 - 1) / 2 = 32 gives 33, and upscaling turns that
  // back into 65.
  EXPECT_EQ(s.hmRes(), 33);
  EXPECT_EQ(s.pathRes(), 16);
  EXPECT_FALSE(s == original);
  s.upscale();
  EXPECT_EQ(s.areaSize(), 32);
  EXPECT_EQ(s.hmRes(), 65);
  EXPECT_EQ(s.pathRes(), 32);
  EXPECT_TRUE(s == original);
  s.hmRes(3).downscale();  // (3 - 1) / 2 = 1 gives 2
  EXPECT_EQ(s.hmRes(), 2);
  s.reset().pathRes(1).downscale();
  EXPECT_EQ(s.pathRes(), 1);
  s.reset().hmRes(129).upscale();
  EXPECT_EQ(s.hmRes(), 129);
}

TEST(WorldSettings, AsText) {
  WorldSettings s;
  EXPECT_EQ(XNTest::Chars(s.asText()), u"Area Size: 32.000\nHeightmap Resolution: 64\n2D Path Resolution: 32");
  s.areaSize(1.23456f).hmRes(9).pathRes(3);
  EXPECT_EQ(XNTest::Chars(s.asText()), u"Area Size: 1.235\nHeightmap Resolution: 8\n2D Path Resolution: 3");
}

TEST_F(WorldSettingsFile, VersionsByteForByte) {
  WorldSettings s;
  // Version 1, then little-endian fields: the float 32 (00 00 00 42), heightmap 0x41 = 65, path
  // 0x20 = 32, and a four-byte name length of 0 for no environment.
  const Bytes v1 = {0x01, 0x00, 0x00, 0x00, 0x42, 0x41, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(Saved(s, Str()), v1);
  WorldSettings loaded;
  loaded.areaSize(5);
  ASSERT_TRUE(Load(loaded, v1));
  ExpectDefaults(loaded);

  ASSERT_TRUE(Load(loaded, V0Body));
  EXPECT_EQ(loaded.areaSize(), 16);
  EXPECT_EQ(loaded.hmRes(), 33);
  EXPECT_EQ(loaded.pathRes(), 8);
  EXPECT_EQ(loaded.environment().get(), nullptr);
  // Version 0 ends after the path resolution. Saving writes version 1 whatever was loaded, so the
  // same body gains a new first byte and an empty name's length.
  Bytes again = V0Body;
  again[0] = 1;
  again.insert(again.end(), 4, 0);
  EXPECT_EQ(Saved(loaded, Str()), again);
}

TEST_F(WorldSettingsFile, BadFilesGiveTheDefaults) {
  // The body takes 13 bytes, so the name length occupies bytes 13 to 16, lowest byte first, and
  // the name follows.
  Bytes v1 = Join(V0Body, {0x03, 0x00, 0x00, 0x00, 'S', 'k', 'y'});
  v1[0] = 1;
  Bytes v2 = v1;
  v2[0] = 2;
  Bytes long_name = v1;
  long_name[13] = 4;  // four bytes named, three present
  Bytes huge_name = v1;
  huge_name[16] = 0x7F;
  Bytes wide_name = v1;
  wide_name[16] = 0x80;  // three UTF-16 units: six bytes named
  for (const Bytes *bad : {&v2, &long_name, &huge_name, &wide_name}) {
    WorldSettings s;
    // Values other than the defaults go in first, so the check after the failed load proves a
    // reset and not just untouched fields.
    s.areaSize(3).hmRes(9);
    EXPECT_FALSE(Load(s, *bad, folder()));
    ExpectDefaults(s);
  }
  // Every shorter prefix must fail, from no version byte at all to a name lacking its last letter.
  for (size_t n = 0; n < v1.size(); n++) {
    WorldSettings s;
    s.areaSize(3);
    EXPECT_FALSE(Load(s, Bytes(v1.begin(), v1.begin() + n), folder())) << n;
    ExpectDefaults(s);
  }
  EXPECT_EQ(Environments.elms(), 0);
}

TEST_F(WorldSettingsFile, EnvironmentByNameUnderTheFolder) {
  std::ofstream(dir / "Sky") << "";
  Bytes v1 = Join(V0Body, {0x03, 0x00, 0x00, 0x00, 'S', 'k', 'y'});
  v1[0] = 1;
  WorldSettings s;
  ASSERT_TRUE(Load(s, v1, folder()));
  ASSERT_NE(s.environment().get(), nullptr);
  EXPECT_EQ(XNTest::Chars(s.environmentName(folder())), u"Sky");
  EXPECT_EQ(Saved(s, folder()), v1);

  // The disk form: saved beside its environment, loaded back with the same name.
  ASSERT_TRUE(s.save(path("Settings")));
  WorldSettings disk;
  ASSERT_TRUE(disk.load(path("Settings")));
  EXPECT_TRUE(disk == s);
  // Both settings get the same object, since the cache still holds the environment that s uses.
  EXPECT_EQ(disk.environment().get(), s.environment().get());
  EXPECT_FALSE(std::filesystem::exists(dir / "Settings@new"));
}

TEST_F(WorldSettingsFile, FailedSaveKeepsThePreviousFile) {
  WorldSettings s;
  ASSERT_TRUE(s.save(path("Settings")));
  const auto size = std::filesystem::file_size(dir / "Settings");
  // A folder in the way of the temporary sibling makes the save fail.
  std::filesystem::create_directories(dir / "Settings@new" / "x");
  s.areaSize(8);
  EXPECT_FALSE(s.save(path("Settings")));
  EXPECT_EQ(std::filesystem::file_size(dir / "Settings"), size);
  // The file size cannot tell 8 from 32, as the area size has a fixed width; only loading the file
  // back shows that the old value survived.
  WorldSettings back;
  ASSERT_TRUE(back.load(path("Settings")));
  EXPECT_EQ(back.areaSize(), 32);

  // A file that cannot be opened also resets the settings, so the 3 must not remain.
  back.areaSize(3);
  EXPECT_FALSE(back.load(path("Missing")));
  EXPECT_EQ(back.areaSize(), 32);
}
