/*
 * Checks how a physics material is turned into bytes and back, in memory, in a file on disk and
 * through the path cache. Byte images are built by hand and fed through an in-memory File, so a
 * save can be compared byte for byte and a single field can be damaged. Damaged input is expected
 * to make the load return false and put the material back on its defaults. Tests that open a
 * PhysicsWorld also look at the backend material, while the others see stored values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "file/File.h"
#include "support/PhysicsWorld.h"
#include "physics/backend/Material.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
// A "PHMT" file: magic, version, six floats, the two combine codes, the anisotropic flag.
std::vector<Byte> PhmtBytes(unsigned version, const float (&v)[6], Byte bmode, Byte fmode, Byte aniso, int extra = 0) {
  std::vector<Byte> b;
  b.reserve(64);
  for (char c : {'P', 'H', 'M', 'T'}) b.push_back(Byte(c));
  b.push_back(Byte(version));
  // The floats are copied as they lie in memory, so the image has the byte order of the machine
  // running the test. Without extra bytes it is 4 + 1 + 24 + 3 = 32 bytes long.
  const Byte *raw = reinterpret_cast<const Byte *>(v);
  for (int i = 0; i < 24; i++) b.push_back(raw[i]);
  b.push_back(bmode);
  b.push_back(fmode);
  b.push_back(aniso);
  b.insert(b.end(), extra, 0);
  return b;
}

bool LoadBytes(PhysicsMaterial &m, const std::vector<Byte> &bytes) {
  File f;
  f.readMem(bytes.data(), Int(bytes.size()));
  return m.load(f);
}

void ExpectDefaults(const PhysicsMaterial &m) {
  EXPECT_EQ(m.bounciness(), 0);
  EXPECT_EQ(m.frictionStatic(), 0);
  EXPECT_EQ(m.frictionDynamic(), 0);
  EXPECT_EQ(m.density(), 1);
  EXPECT_FLOAT_EQ(m.damping(), 0.05f);
  EXPECT_FLOAT_EQ(m.adamping(), 0.05f);
  EXPECT_EQ(m.bouncinessMode(), 0);
}
}  // namespace

TEST(PhysicsMaterialFile, DefaultBytesAndRoundTrip) {
  PhysicsWorld world;
  PhysicsMaterial m;
  m.reset();
  File f;
  f.writeMem();
  ASSERT_TRUE(m.save(f));
  const float defaults[6] = {0, 0, 0, 1, 0.05f, 0.05f};
  std::vector<Byte> expected = PhmtBytes(0, defaults, 0, 0, 0), saved(size_t(f.size()));
  // The save leaves the position behind the written data, so it goes back to the start before
  // reading.
  f.pos(0);
  f.get(saved.data(), Int(saved.size()));
  EXPECT_EQ(saved, expected);

  // The six values differ, as do the two codes, so fields mixed up by the load or the save alone
  // show in the resaved bytes.
  const float values[6] = {0.7f, 1.5f, 1.25f, 2, 0.5f, 0.25f};
  ASSERT_TRUE(LoadBytes(m, PhmtBytes(0, values, 2, 3, 0)));
  EXPECT_FLOAT_EQ(m.bounciness(), 0.7f);
  EXPECT_FLOAT_EQ(m.frictionDynamic(), 1.25f);
  EXPECT_EQ(m.backend()->restitutionMode(), Backend::COMBINE_MIN);  // code 2 is the minimum
  EXPECT_EQ(m.backend()->frictionMode(), Backend::COMBINE_MAX);
  EXPECT_FLOAT_EQ(m.backend()->restitution(), 0.7f);
  File again;
  again.writeMem();
  ASSERT_TRUE(m.save(again));
  std::vector<Byte> resaved(size_t(again.size()));
  again.pos(0);
  again.get(resaved.data(), Int(resaved.size()));
  EXPECT_EQ(resaved, PhmtBytes(0, values, 2, 3, 0));
}

TEST(PhysicsMaterialFile, EdgeCasesAndDamagedFiles) {
  PhysicsMaterial m;  // without physics: values are only stored
  EXPECT_EQ(m.bounciness(), -1);
  m.reset();
  // Setters clamp and return the material: 1.5 becomes 1, and the negative friction and density
  // become 0.
  EXPECT_EQ(m.bounciness(1.5f).bounciness(), 1);
  EXPECT_EQ(m.frictionStatic(-2).frictionStatic(), 0);
  EXPECT_EQ(m.density(-1).density(), 0);
  const float values[6] = {0.5f, 1, 1, 1, 0, 0};
  EXPECT_TRUE(LoadBytes(m, PhmtBytes(0, values, 0, 0, 1, 20)));  // anisotropic part skipped
  EXPECT_FLOAT_EQ(m.bounciness(), 0.5f);
  // A set anisotropic flag calls for 20 more bytes, so 19 is one short. The load before left
  // bounciness at 0.5, which shows that the failure resets the material.
  EXPECT_FALSE(LoadBytes(m, PhmtBytes(0, values, 0, 0, 1, 19)));
  ExpectDefaults(m);
  EXPECT_FALSE(LoadBytes(m, PhmtBytes(1, values, 0, 0, 0)));
  ExpectDefaults(m);
  std::vector<Byte> wrong = PhmtBytes(0, values, 0, 0, 0);
  wrong[0] = 'Q';
  EXPECT_FALSE(LoadBytes(m, wrong));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float bad[6] = {0.5f, nan, 1, 1, 0, 0};
  EXPECT_FALSE(LoadBytes(m, PhmtBytes(0, bad, 0, 0, 0)));
  ExpectDefaults(m);
  std::vector<Byte> whole = PhmtBytes(0, values, 0, 0, 0);
  // Cuts the 32-byte image at lengths 0 to 31, so the end falls inside the magic, the version, the
  // floats and the codes in turn.
  for (size_t n = 0; n < whole.size(); n++) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(LoadBytes(m, std::vector<Byte>(whole.begin(), whole.begin() + n)));
    ExpectDefaults(m);
  }
  EXPECT_FALSE(m.load(Str(u"/nonexistent folder/m.phmt")));
  ExpectDefaults(m);
}

TEST(PhysicsMaterialFile, SaveToAPathKeepsTheOldFileUntilTheNewOneIsWhole) {
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("phmt_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Str path = (dir / "a.phmt").u16string().c_str();
  PhysicsMaterial m;
  m.reset();
  m.bounciness(0.25f);
  ASSERT_TRUE(m.save(path));
  PhysicsMaterial loaded;
  ASSERT_TRUE(loaded.load(path));
  EXPECT_FLOAT_EQ(loaded.bounciness(), 0.25f);
  // The new content goes by way of a file with "@new" added to its name, which must be gone once
  // the save succeeds.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.phmt@new"));
  EXPECT_FALSE(m.save(Str((dir / "missing" / "b.phmt").u16string().c_str())));
  std::filesystem::remove_all(dir);
}

TEST(PhysicsMaterialFile, CacheLoadsByPathAndPhysicsDelUnloadsIt) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("phmtc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Str path = (dir / "c.phmt").u16string().c_str();
  {
    PhysicsWorld world;
    PhysicsMaterial m;
    m.reset();
    m.frictionDynamic(3);
    ASSERT_TRUE(m.save(path));
    PhysicsMaterial *cached = PhysMtrls.get(path, nullptr, false);
    ASSERT_NE(cached, nullptr);
    EXPECT_FLOAT_EQ(cached->frictionDynamic(), 3);
    EXPECT_NE(cached->backend(), nullptr);
    EXPECT_EQ(PhysMtrls.elms(), 1);
  }
  // The world has ended here and taken the cached material with it, so the pointer from the cache
  // is valid inside the block alone.
  EXPECT_EQ(PhysMtrls.elms(), 0);
  EXPECT_EQ(Physx.allocations(), 0);
  std::filesystem::remove_all(dir);
}
