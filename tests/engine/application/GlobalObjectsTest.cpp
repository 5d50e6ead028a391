/*
 * Checks the engine's global objects: facts captured during static initialisation, constant
 * values, and the table that describes the global caches. The table tests compare names, sizes,
 * unload numbers and construction priorities with lists written out here, so a change to the table
 * needs the matching change in this code. The last tests work on live caches: one defines its own
 * from a table entry and lets a load fail in a child process, and a fixture releases a material
 * under a removal delay and watches when it leaves the cache.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "application/Application.h"
#include "cache/GlobalCaches.h"
#include "services/Language.h"
#include "services/Time.h"
#include "renderer/EnvironmentPtr.h"
#include "gui/GuiSkinPtr.h"
#include "math/ColorConstants.h"
#include "math/HalfConvert.h"
#include "math/MathConstants.h"
#include "mesh/MaterialPtr.h"
#include "physics/ClothMesh.h"
#include "platform/CPU.h"
#include "sound/SoundCache.h"
#include "thread/ThreadId.h"

using namespace XN;

namespace {
// Read by a static initialiser of this file, which runs in no particular order with the other
// globals without a priority: what the engine builds first is there already.
struct SeenAtStart {
  // These initialisers copy the values while AtStart is being constructed. Globals are zeroed
  // before any constructor runs, so reading Cpu too early would give 0 threads, which the test's
  // lower bound of 1 catches.
  UInt threads = Cpu.threads;
  UInt main_thread = App.thread_id;
  UInt process = App.process_id;
} AtStart;
}  // namespace

TEST(GlobalObjects, ProcessorAndProcessFactsExistBeforeTheEntryPoint) {
  EXPECT_GE(AtStart.threads, 1u);
  EXPECT_EQ(AtStart.threads, Cpu.threads);
  EXPECT_EQ(AtStart.main_thread, GetThreadId());  // the tests run on the main thread
  EXPECT_EQ(AtStart.process, UInt(getpid()));
}

TEST(GlobalObjects, ColourConstants) {
  struct Case {
    Color color;
    Byte r, g, b, a;
  } cases[] = {
      {TRANSPARENT, 0, 0, 0, 0},     {BLACK, 0, 0, 0, 255},       {WHITE, 255, 255, 255, 255},
      {GREY, 128, 128, 128, 255},    {RED, 255, 0, 0, 255},       {GREEN, 0, 255, 0, 255},
      {BLUE, 0, 0, 255, 255},        {YELLOW, 255, 255, 0, 255},  {CYAN, 0, 255, 255, 255},
      {PURPLE, 255, 0, 255, 255},    {ORANGE, 255, 128, 0, 255},  {PINK, 255, 128, 255, 255},
      {BROWN, 128, 64, 0, 255},      {AZURE, 0, 128, 255, 255},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.color.r, c.r);
    EXPECT_EQ(c.color.g, c.g);
    EXPECT_EQ(c.color.b, c.b);
    EXPECT_EQ(c.color.a, c.a);
  }
}

TEST(GlobalObjects, MathConstants) {
  const Vec axes[3] = {Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
  // Pointers to the rows let one loop compare both matrices with the same axes; row i must be the
  // unit vector along axis i.
  const Vec *rows3[3] = {&Matrix3Identity.x, &Matrix3Identity.y, &Matrix3Identity.z};
  const Vec *rows[3] = {&MatrixIdentity.x, &MatrixIdentity.y, &MatrixIdentity.z};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(*rows3[i], axes[i]);
    EXPECT_EQ(*rows[i], axes[i]);
  }
  EXPECT_EQ(MatrixIdentity.pos, Vec(0, 0, 0));
  // A half float has 10 mantissa bits below a 5-bit exponent with bias 15, so 1.0 is 15 << 10 =
  // 0x3C00.
  EXPECT_EQ(HalfOne.data, 0x3C00);
  EXPECT_EQ(HalfZero.data, 0);
  EXPECT_EQ(F32From16(HalfOne), 1.0f);
  EXPECT_EQ(VecHalfXZ, Vec(0.5f, 0, 0.5f));
}

TEST(GlobalCaches, NamesBlockSizesAndApplicationDelete) {
  struct Case {
    const char *name;
    Int block_elms;
    Bool app_delete;
  } cases[] = {
      {"Skeleton", 64, true},     {"Image", 64, false},          {"Mesh", 64, false},
      {"PhysBody", 64, false},    {"Material", 64, false},       {"Text Style", 64, false},
      {"Font", 2, false},         {"Enum", 64, true},            {"Animation", 64, true},
      {"Sound", 64, false},       {"Object", 64, true},          {"ImageAtlas", 64, false},
      {"Environment", 64, false}, {"Water Material", 64, false}, {"Panel Image", 64, false},
      {"Panel", 64, false},       {"Gui Skin", 64, false},       {"Shader", 64, false},
      {"Physics Material", 64, false}, {"Particles", 64, false}, {"Cloth Mesh", 64, false},
  };
  // The list has 21 rows; a new cache kind without a row here stops the test before the lookups.
  ASSERT_EQ(Int(std::size(cases)), Int(GLOBAL_CACHE_NUM));
  std::set<std::string> seen;
  for (const GlobalCacheInfo &info : GlobalCaches) seen.insert(info.name);
  // A set drops duplicates, so two entries sharing a name would leave it smaller than the list.
  EXPECT_EQ(seen.size(), std::size(cases));  // every name once
  for (const Case &c : cases) {
    auto info = std::find_if(std::begin(GlobalCaches), std::end(GlobalCaches),
                             [&](const GlobalCacheInfo &i) { return std::string(i.name) == c.name; });
    // Must be an ASSERT: the lines below dereference info, which is not allowed for the end
    // iterator.
    ASSERT_NE(info, std::end(GlobalCaches)) << c.name;
    EXPECT_EQ(info->block_elms, c.block_elms) << c.name;
    EXPECT_EQ(info->app_delete, c.app_delete) << c.name;
  }
}

TEST(GlobalCaches, DelayedUnloadOrder) {
  std::vector<std::string> order(DelayedCacheCount);
  // Unload numbers count from 1, and 0 leaves a cache out: Environment has 1 and lands in slot 0.
  // A number beyond the count makes at() throw, and a repeated number overwrites one name and
  // leaves another slot empty, so the comparison fails.
  for (const GlobalCacheInfo &info : GlobalCaches)
    if (info.unload) order.at(size_t(info.unload - 1)) = info.name;
  EXPECT_EQ(order, (std::vector<std::string>{"Environment", "Object", "Mesh", "PhysBody", "Water Material", "Material",
                                             "Gui Skin", "Panel", "Panel Image", "Text Style", "Font", "ImageAtlas",
                                             "Image"}));
}

TEST(GlobalCaches, BuiltBeforeTheCachesTheyReferToAreDestroyed) {
  // A cache is built after those its elements may hold references to, so it is destroyed first.
  const GLOBAL_CACHE after[][2] = {
      {CACHE_MATERIAL, CACHE_IMAGE},         {CACHE_MATERIAL, CACHE_SHADER},   {CACHE_MESH, CACHE_MATERIAL},
      {CACHE_MESH, CACHE_SKELETON},          {CACHE_MESH, CACHE_PHYS_BODY},    {CACHE_PHYS_BODY, CACHE_PHYS_MATERIAL},
      {CACHE_ANIMATION, CACHE_SKELETON},     {CACHE_FONT, CACHE_IMAGE},        {CACHE_TEXT_STYLE, CACHE_FONT},
      {CACHE_PANEL, CACHE_PANEL_IMAGE},      {CACHE_GUI_SKIN, CACHE_PANEL},    {CACHE_GUI_SKIN, CACHE_TEXT_STYLE},
      {CACHE_IMAGE_ATLAS, CACHE_IMAGE},      {CACHE_WATER_MATERIAL, CACHE_IMAGE}, {CACHE_ENVIRONMENT, CACHE_IMAGE},
      {CACHE_PARTICLES, CACHE_MATERIAL},     {CACHE_CLOTH_MESH, CACHE_MATERIAL}, {CACHE_OBJECT, CACHE_MESH},
      {CACHE_OBJECT, CACHE_ENUM},            {CACHE_OBJECT, CACHE_SOUND},      {CACHE_OBJECT, CACHE_PARTICLES},
  };
  // Lower init priorities are constructed first and destruction runs in reverse. Mesh must
  // therefore have a larger number than Material: it is built later and destroyed while the
  // materials still exist.
  for (const auto &pair : after) EXPECT_GT(InitCache(pair[0]), InitCache(pair[1])) << GlobalCaches[pair[0]].name;
  EXPECT_GT(InitCache(GLOBAL_CACHE(0)), InitProcessor);
  // 65535 is the largest priority the attribute accepts, and globals without one are initialised
  // after those with a smaller one. Staying below it has the caches ready for ordinary globals.
  EXPECT_LT(InitCache(GLOBAL_CACHE(GLOBAL_CACHE_NUM - 1)), 65535);
}

TEST(GlobalCaches, ExistingCaches) {
  EXPECT_EQ(GlobalCacheObject(CACHE_MATERIAL), &Materials);
  EXPECT_EQ(GlobalCacheObject(CACHE_ENVIRONMENT), &Environments);
  EXPECT_EQ(GlobalCacheObject(CACHE_GUI_SKIN), &GuiSkins);
  EXPECT_EQ(GlobalCacheObject(CACHE_SOUND), &SoundCache);
  EXPECT_EQ(GlobalCacheObject(CACHE_CLOTH_MESH), &ClothMeshes);
}

namespace {
struct Thing {};
// Defined the way the resource kinds define theirs.
__attribute__((init_priority(InitCache(CACHE_TEXT_STYLE)))) Cache<Thing> Things = GlobalCache<Thing>(CACHE_TEXT_STYLE, nullptr);
}  // namespace

TEST(GlobalCachesDeathTest, DefinedFromTheTable) {
  // The statement runs in a child process, so neither the exit nor the language change reaches the
  // other tests. The language is set because the expected message is the English one; its "Text
  // Style" is the table's name for the entry Things was defined from.
  EXPECT_EXIT(
      {
        App.language = LANG_ENGLISH;
        Things.require(u"style");
      },
      testing::ExitedWithCode(255), "^Can't load Text Style \"style\"\n$");
}

// Releases one element of the "Material" cache with a removal delay of one second; restores the
// cache and the clock at the end.
class GlobalCachesDelayed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The call returns the value that TearDown hands back to mode().
    mode_ = Materials.mode(CACHE_DUMMY_ALWAYS);
    start_ = Time.frameTime;
    Materials.delayRemove(1);
    // held is destroyed when SetUp returns, which starts each test with the material released but
    // still waiting out its delay.
    MaterialPtr held(u"delayed material");
    released_ = held;
  }
  void TearDown() override {
    // With the delay back at 0, the flush clears what a test left waiting, so no material stays
    // behind for later tests.
    Materials.delayRemove(0);
    Materials.delayRemoveNow();
    Materials.mode(mode_);
    Time.frameTime = start_;
  }

  UInt mode_ = 0;
  Flt start_ = 0;
  // Holds no reference, so it does not keep the material alive. Use it only as a key for
  // contains(): after removal it dangles.
  Material *released_ = nullptr;
};

TEST_F(GlobalCachesDelayed, UpdateRemovesOnceTheDelayHasPassed) {
  DelayedCachesUpdate();
  EXPECT_TRUE(Materials.contains(released_));
  // The first update ran with no time passed, short of the 1 second delay; moving the clock 2
  // seconds on passes it without a real wait.
  Time.frameTime = start_ + 2;
  DelayedCachesUpdate();
  EXPECT_FALSE(Materials.contains(released_));
}

TEST_F(GlobalCachesDelayed, RemoveNowRemovesAtOnce) {
  // Shows the material was still cached, so its absence below is the work of the call between; the
  // clock stays unmoved.
  EXPECT_TRUE(Materials.contains(released_));
  DelayedCachesRemoveNow();
  EXPECT_FALSE(Materials.contains(released_));
}
