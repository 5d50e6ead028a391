/*
 * Exercises the reference-counted resource cache and the smart pointer built on it, without real
 * files or clocks. A get turns a name and a search path into an element name, tries the scripted
 * loader under the path and then alone, and the cache mode decides whether failure gives null or a
 * dummy. The fixtures watch this through the script's list of tried names and its count of
 * destroyed resources. Removal is driven by hand: a test sets Time.frameTime and then calls
 * update. The clock, the data folder and the pointer tests' cache are global, so tests put them
 * back before they end.
 */
#include "cache/Cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CacheFakes.h"
#include "application/Application.h"
#include "services/Language.h"
#include "services/Time.h"
#include "platform/DataPath.h"
#include "cache/CachePtr.h"
#include "mesh/MaterialPtr.h"
#include "support/ExactText.h"
#include "support/GuardedPage.h"

using namespace XN;
using namespace XNTest;

namespace {
// Members are destroyed in reverse order, so the cache goes first, while the script still exists.
// Resources that FakeLoad has seen point at script.destroyed and increment it in their
// destructors.
struct CacheFixture : testing::Test {
  LoadScript script;
  FakeFiles files;
  Cache<FakeRes> cache{"Fake", 4, nullptr};

  CacheFixture() {
    cache.setLoadUser(FakeLoad, &script);
    // Starting at 0 makes a removal's due moment equal to its delay, which keeps the numbers in
    // the delay tests easy to follow.
    Time.frameTime = 0;
  }
  ~CacheFixture() override { Time.frameTime = 0; }
};

// The scenarios of the mode table.
enum CacheScenario {
  FOUND,            // the element is already there
  PATH_FAILS,       // loading under the path fails, without it succeeds; the file exists alone
  BOTH_FAIL,        // both loads fail; no file exists
  PATH_FILE_EXISTS  // both loads fail; the file exists under the path
};

// One row of the table. The expected name shows which candidate won: the plain name if it was
// loaded or is the one whose file exists, otherwise the name joined with the path.
struct ModeCase {
  UInt mode;
  CacheScenario scenario;
  Bool found;          // an element is given
  Bool dummy;          // ... as a dummy
  const char16_t *file;  // ... under this name
  Int loads;           // load calls made by the get
};

// Every mode against every scenario: get("a.res", "p").
const ModeCase ModeCases[] = {
    {CACHE_STOP_ON_FAIL, FOUND, true, false, u"a.res", 0},
    {CACHE_NULL_ON_FAIL, FOUND, true, false, u"a.res", 0},
    {CACHE_DUMMY_ON_FAIL, FOUND, true, false, u"a.res", 0},
    {CACHE_FIND_ONLY, FOUND, true, false, u"a.res", 0},
    {CACHE_DUMMY_ALWAYS, FOUND, true, false, u"a.res", 0},
    {CACHE_DUMMY_IF_FILE, FOUND, true, false, u"a.res", 0},

    {CACHE_STOP_ON_FAIL, PATH_FAILS, true, false, u"a.res", 2},
    {CACHE_NULL_ON_FAIL, PATH_FAILS, true, false, u"a.res", 2},
    {CACHE_DUMMY_ON_FAIL, PATH_FAILS, true, false, u"a.res", 2},
    {CACHE_FIND_ONLY, PATH_FAILS, false, false, nullptr, 0},
    {CACHE_DUMMY_ALWAYS, PATH_FAILS, true, true, u"a.res", 0},
    {CACHE_DUMMY_IF_FILE, PATH_FAILS, true, true, u"a.res", 0},

    {CACHE_STOP_ON_FAIL, BOTH_FAIL, false, false, nullptr, 2},
    {CACHE_NULL_ON_FAIL, BOTH_FAIL, false, false, nullptr, 2},
    {CACHE_DUMMY_ON_FAIL, BOTH_FAIL, true, true, u"p\\a.res", 2},
    {CACHE_FIND_ONLY, BOTH_FAIL, false, false, nullptr, 0},
    {CACHE_DUMMY_ALWAYS, BOTH_FAIL, true, true, u"p\\a.res", 0},
    {CACHE_DUMMY_IF_FILE, BOTH_FAIL, false, false, nullptr, 0},

    {CACHE_DUMMY_ON_FAIL, PATH_FILE_EXISTS, true, true, u"p\\a.res", 2},
    {CACHE_DUMMY_ALWAYS, PATH_FILE_EXISTS, true, true, u"p\\a.res", 0},
    {CACHE_DUMMY_IF_FILE, PATH_FILE_EXISTS, true, true, u"p\\a.res", 0},
};

// Combines the cache fixture with a table row, so every row runs on a new cache with an empty
// script.
struct CacheModes : CacheFixture, testing::WithParamInterface<ModeCase> {};
}  // namespace

// Prepares the scenario, makes one counted get and compares the result with the row. For BOTH_FAIL
// with CACHE_DUMMY_ON_FAIL nothing is loadable, so "p\a.res" and "a.res" are tried and a dummy
// stays under the first name.
TEST_P(CacheModes, GetFollowsTheMode) {
  const ModeCase &c = GetParam();
  if (c.scenario == FOUND) {
    script.loadable.add(u"a.res");
    ASSERT_NE(cache.get(u"a.res"), nullptr);
    // Forgets the preparing load, so that the count checked below covers only the get under test.
    script.tried.clear();
  }
  if (c.scenario == PATH_FAILS) {
    script.loadable.add(u"a.res");
    files.existing.add(u"a.res");
  }
  // Listed with a forward slash although the cache joins with a backslash. The fake's lookup goes
  // through ComparePath, and the expected rows rely on the two spellings matching.
  if (c.scenario == PATH_FILE_EXISTS) files.existing.add(u"p/a.res");
  Int before = cache.elms();
  cache.mode(c.mode);
  FakeRes *res = cache.get(u"a.res", u"p", true);

  EXPECT_EQ(script.tried.elms(), c.loads);
  if (c.loads == 2) {
    EXPECT_EQ(Chars(script.tried[0]), u"p\\a.res");  // under the path first
    EXPECT_EQ(Chars(script.tried[1]), u"a.res");
  }
  ASSERT_EQ(res != nullptr, c.found);
  if (!res) {
    EXPECT_EQ(cache.elms(), before);  // nothing was left behind
    // Two failed tries destroy one resource, not two, because both load into the same object.
    // Without a load the resource never received its pointer to the counter, so the count stays 0.
    EXPECT_EQ(script.destroyed, c.loads ? 1 : 0);
    return;
  }
  EXPECT_EQ(Chars(cache.name(res)), c.file);
  EXPECT_EQ(cache.dummy(res), c.dummy);
  // Holds for FOUND too: the preparing get took no counted reference, so only this get counts.
  EXPECT_EQ(cache.ptrCount(res), 1);
  EXPECT_EQ(cache.find(u"a.res", u"p"), res);  // listed under its name, found again
}

INSTANTIATE_TEST_SUITE_P(AllModes, CacheModes, testing::ValuesIn(ModeCases));

TEST_F(CacheFixture, NullAndEmptyNamesGiveNull) {
  // Makes the loader accept the empty name, so a null result can only come from the cache refusing
  // the name before it loads. For the same reason the dummy mode is tried below.
  script.loadable.add(u"");
  EXPECT_EQ(cache.get(static_cast<CChar *>(nullptr)), nullptr);
  EXPECT_EQ(cache.get(u""), nullptr);
  cache.mode(CACHE_DUMMY_ALWAYS);
  EXPECT_EQ(cache.get(u""), nullptr);
  EXPECT_EQ(cache.elms(), 0);
  EXPECT_EQ(script.tried.elms(), 0);
}

// A get without the third argument keeps the element with a reference count of 0. Such an element
// outlives any balanced incRef and decRef, and only releaseKept lets it go.
TEST_F(CacheFixture, KeptElementsStayUntilReleased) {
  script.loadable.add(u"a");
  FakeRes *a = cache.get(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.ptrCount(a), 0);
  cache.decRef(a);  // holds no counted reference: nothing happens
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.ptrCount(a), 0);
  cache.incRef(a);
  cache.decRef(a);  // back to 0 references, but kept
  EXPECT_TRUE(cache.contains(a));
  cache.releaseKept(a);
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(cache.elms(), 0);
  EXPECT_EQ(script.destroyed, 1);
}

// Both get and find take a reference when their last argument is true, so two releases are needed.
// With no delay set, the second one destroys the element at once.
TEST_F(CacheFixture, CountedReferencesRemoveAtTheLastRelease) {
  script.loadable.add(u"a");
  FakeRes *a = cache.get(u"a", nullptr, true);
  EXPECT_EQ(cache.find(u"A", nullptr, true), a);  // names compare without case
  EXPECT_EQ(cache.ptrCount(a), 2);
  cache.decRef(a);
  EXPECT_TRUE(cache.contains(a));
  cache.decRef(a);
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(script.destroyed, 1);
  EXPECT_EQ(script.tried.elms(), 1);
}

// Follows one element through the queue with a delay of 2. Released at 0 it is due at 2, but it is
// taken again at 1.5, so the update at 3 must not remove it. Released again at 3, it is due at 5.
TEST_F(CacheFixture, DelayedRemovalWaitsForFrameTime) {
  script.loadable.add(u"a");
  cache.delayRemove(2);
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.decRef(a);
  EXPECT_TRUE(cache.contains(a));
  Time.frameTime = 1.5f;
  cache.update();
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.get(u"a", nullptr, true), a);  // the same element, not loaded again
  EXPECT_EQ(script.tried.elms(), 1);
  Time.frameTime = 3;
  cache.update();  // only takes it out of the queue: it is in use again
  EXPECT_TRUE(cache.contains(a));
  cache.decRef(a);  // queued anew, due at 5
  Time.frameTime = 4.5f;
  cache.update();
  EXPECT_TRUE(cache.contains(a));
  // The due moment itself counts as passed: removal happens at exactly 5, not only after it.
  Time.frameTime = 5;
  cache.update();
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(script.destroyed, 1);
}

TEST_F(CacheFixture, ChangingTheDelayMovesQueuedRemovals) {
  script.loadable.add(u"a");
  cache.delayRemove(4);
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.decRef(a);  // due at 4
  // A shorter delay also applies to elements already waiting. If the old moment of 4 were kept,
  // the update at 1 would leave the element in place.
  cache.delayRemove(1);  // due at 1
  Time.frameTime = 1;
  cache.update();
  EXPECT_FALSE(cache.contains(a));
}

// The clock starting again from 0 (Time.create) leaves the check and removal moments of the old
// clock far ahead: they count as passed instead of holding the queue until the new clock gets there.
TEST_F(CacheFixture, ClockRestartDoesNotHoldQueuedRemovals) {
  script.loadable.add(u"a");
  script.loadable.add(u"b");
  cache.delayRemove(1);
  Time.frameTime = 100;
  cache.decRef(cache.get(u"a", nullptr, true));  // due at 101
  Time.frameTime = 101;
  cache.update();  // removes a; the next check is set on the old clock
  Time.frameTime = 100.5f;
  FakeRes *b = cache.get(u"b", nullptr, true);
  cache.decRef(b);  // due at 101.5
  Time.frameTime = 0;  // the clock restarts
  // The due moment of 101.5 is now much further ahead than the delay of 1 could put it. Both
  // elements are destroyed by now: a by the update at 101, b by this one.
  cache.update();
  EXPECT_FALSE(cache.contains(b));
  EXPECT_EQ(script.destroyed, 2);
}

// The counter nests: it goes 1, 2, 1, 0 here. While it is above 0, releases only queue, even with
// a delay of 0, and update leaves the queue alone.
TEST_F(CacheFixture, DelayCounterQueuesEvenWithoutDelay) {
  script.loadable.add(u"a");
  cache.delayRemoveInc();
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.decRef(a);
  EXPECT_TRUE(cache.contains(a));
  cache.update();  // not processed while the counter is up
  EXPECT_TRUE(cache.contains(a));
  cache.delayRemoveInc();
  cache.delayRemoveDec();
  EXPECT_TRUE(cache.contains(a));
  cache.delayRemoveDec();  // back to 0: the removal runs
  EXPECT_FALSE(cache.contains(a));
}

// Time stays at 0 and the delay is 10, so update would remove neither element. The forced pass
// takes a, while b is spared because its count is back to 1.
TEST_F(CacheFixture, DelayRemoveNowIgnoresTime) {
  script.loadable.add(u"a");
  script.loadable.add(u"b");
  cache.delayRemove(10);
  FakeRes *a = cache.get(u"a", nullptr, true), *b = cache.get(u"b", nullptr, true);
  cache.decRef(a);
  cache.decRef(b);
  cache.incRef(b);
  cache.delayRemoveNow();
  EXPECT_FALSE(cache.contains(a));
  EXPECT_TRUE(cache.contains(b));  // in use again
  EXPECT_EQ(cache.elms(), 1);
}

TEST_F(CacheFixture, CanBeRemovedKeepsReleasedElementsQueued) {
  // Static, so that the lambda can read it without a capture.
  static Bool removable = false;
  script.loadable.add(u"a");
  cache.setCanBeRemoved([](const FakeRes &) { return removable; });
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.decRef(a);
  // Even the forced pass asks the callback. A refused element stays queued, and the later update
  // removes it without another release.
  cache.delayRemoveNow();
  EXPECT_TRUE(cache.contains(a));
  removable = true;
  cache.update();
  EXPECT_FALSE(cache.contains(a));
}

namespace {
// Carries the cache into the loader and brings back what the nested gets returned.
struct SelfAsking {
  Cache<FakeRes> *cache;
  FakeRes *own = nullptr, *other = nullptr;
};
// Asks the cache for two elements while its own load is still running: the one being loaded and a
// different one.
Bool LoadAskingForItself(FakeRes &res, const Str &file, Ptr user) {
  SelfAsking &s = *static_cast<SelfAsking *>(user);
  res.file = file;
  // Compare gives 0 for equal names. Returning here ends the recursion, since "other" asks for
  // nothing more.
  if (!Compare(file, u"other")) return true;
  s.own = s.cache->get(file);
  s.other = s.cache->get(u"other");
  return true;
}
}  // namespace

// Getting "a" runs the loader, which gets "a" again. That inner get must give null, because
// loading it again would recurse without end. The nested get of "other" works normally and adds a
// second element during the first one's load.
TEST(Cache, LoaderAskingForItsOwnNameGetsNull) {
  Cache<FakeRes> cache("Fake", 4, nullptr);
  SelfAsking s{&cache};
  cache.setLoadUser(LoadAskingForItself, &s);
  FakeRes *a = cache.get(u"a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(s.own, nullptr);
  ASSERT_NE(s.other, nullptr);
  EXPECT_EQ(Chars(s.other->file), u"other");
  EXPECT_EQ(cache.elms(), 2);
  EXPECT_EQ(cache[0], a);  // name order
  EXPECT_EQ(cache[1], s.other);
}

TEST_F(CacheFixture, NamesTooLongForThePathBufferAreRefused) {
  std::u16string path(CachePathLength - 6, u'p');  // with "\" and "abcde": 1024 characters
  script.loadable.add(u"abcd");
  // This mode makes a dummy for any name the cache accepts, so null here means that the name was
  // refused for its length.
  cache.mode(CACHE_DUMMY_ALWAYS);
  EXPECT_EQ(cache.get(u"abcde", path.c_str()), nullptr);
  EXPECT_EQ(cache.find(u"abcde", path.c_str()), nullptr);
  EXPECT_EQ(cache.elms(), 0);
  cache.mode(CACHE_STOP_ON_FAIL);
  // One character less fits: loaded under the merged name's path, then the name alone.
  EXPECT_NE(cache.get(u"abcd", path.c_str()), nullptr);
  ASSERT_EQ(script.tried.elms(), 2);
  EXPECT_EQ(script.tried[0].length(), CachePathLength - 1);
}

// A leading data folder is cut from names and from search paths before they are compared.
// "Data/img/a", "img/a/" and "a" under "Data/img" therefore all reach the one element loaded as
// "img/a".
TEST_F(CacheFixture, NamesAreRelativeToTheDataFolder) {
  DataPathSet(u"Data");
  script.loadable.add(u"img/a");
  FakeRes *a = cache.get(u"Data/img/a", nullptr, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Chars(script.tried[0]), u"img/a");
  EXPECT_EQ(cache.find(u"Data\\img\\a"), a);
  EXPECT_EQ(cache.find(u"img/a/"), a);  // one trailing separator is ignored
  EXPECT_EQ(Chars(cache.name(a, u"img")), u"a");
  EXPECT_EQ(Chars(cache.name(a, u"Data/img")), u"a");
  EXPECT_EQ(cache.get(u"a", u"Data/img"), a);  // the path joins in front
  EXPECT_EQ(cache.get(u"a", u"img"), a);
  // The data folder is global, so it is reset for the tests that follow.
  DataPathSet(Str());
}

// The data folder is removed first and the path is joined afterwards: "Data/a" becomes "a", then
// "p\a". Stopping at "a" would list the element under a name that the next get could not match.
TEST_F(CacheFixture, NamesInTheDataFolderAreFoundUnderTheSearchPath) {
  DataPathSet(u"Data");
  script.loadable.add(u"p\\a");
  FakeRes *a = cache.get(u"Data/a", u"p", true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Chars(cache.name(a)), u"p\\a");
  // Asked again in the same form: found, not loaded a second time.
  EXPECT_EQ(cache.get(u"Data/a", u"p", true), a);
  EXPECT_EQ(cache.find(u"Data\\a", u"Data/p"), a);
  EXPECT_EQ(script.tried.elms(), 1);
  EXPECT_EQ(cache.elms(), 1);
  // The two counted gets; the find between them took no reference.
  EXPECT_EQ(cache.ptrCount(a), 2);
  DataPathSet(Str());
}

// A name that starts at a root or a drive is tried once, as it stands. With the path joined in
// front, each get here could have made two tries.
TEST_F(CacheFixture, FullNamesIgnoreTheSearchPath) {
  script.loadable.add(u"/abs/a");
  FakeRes *a = cache.get(u"/abs/a", u"p");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(script.tried.elms(), 1);
  EXPECT_EQ(Chars(cache.name(a)), u"/abs/a");
  EXPECT_EQ(cache.get(u"C:\\x", u"p"), nullptr);
  ASSERT_EQ(script.tried.elms(), 2);  // a drive name is full too: no try under the path
  EXPECT_EQ(Chars(script.tried[1]), u"C:\\x");
}

TEST_F(CacheFixture, CaseSensitiveNamesDiffer) {
  script.loadable.add(u"a");
  cache.caseSensitive(true);
  FakeRes *a = cache.get(u"a");
  EXPECT_EQ(cache.find(u"A"), nullptr);
  EXPECT_EQ(cache.find(u"a"), a);
}

TEST_F(CacheFixture, IdentifiersNameElementsByTheirFileNameText) {
  // The fake numbers identifiers in order of first use, so the first one the cache asks about,
  // made below, becomes "uid0".
  script.loadable.add(u"uid0");
  UID id = MakeID(7, 9);
  FakeRes *a = cache.get(id, nullptr, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Chars(cache.name(a)), u"uid0");
  EXPECT_TRUE(cache.id(a) == id);
  EXPECT_EQ(cache.find(id), a);
  EXPECT_EQ(cache.require(MakeID(0)), nullptr);  // the zero id names nothing, and does not stop
  EXPECT_EQ(cache.get(MakeID(0)), nullptr);
}

// Pointers from another cache, null and an address that was never an element must all be ignored.
// Queries answer -1, null or false, and neither cache's counts move.
TEST_F(CacheFixture, ForeignPointersChangeNothing) {
  script.loadable.add(u"a");
  Cache<FakeRes> other("Other", 4, nullptr);
  other.mode(CACHE_DUMMY_ALWAYS);
  FakeRes *foreign = other.get(u"a", nullptr, true);
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.decRef(foreign);
  cache.incRef(foreign);
  cache.releaseKept(foreign);
  EXPECT_EQ(cache.ptrCount(foreign), -1);
  EXPECT_EQ(cache.name(foreign), nullptr);
  EXPECT_FALSE(cache.contains(foreign));
  EXPECT_FALSE(cache.dummy(foreign));
  EXPECT_EQ(other.ptrCount(foreign), 1);
  EXPECT_EQ(cache.ptrCount(a), 1);
  cache.decRef(nullptr);

  // An address right after unreadable memory: never read, nothing changes.
  GuardedPage page;
  ASSERT_NE(page.data(), nullptr);
  FakeRes *outside = reinterpret_cast<FakeRes *>(page.data());
  // A cache that looked for its own data in front of the element before checking the address would
  // crash on this page.
  cache.incRef(outside);
  cache.decRef(outside);
  cache.releaseKept(outside);
  cache.dummy(outside, true);
  EXPECT_EQ(cache.ptrCount(outside), -1);
  EXPECT_EQ(cache.name(outside), nullptr);
  EXPECT_FALSE(cache.contains(outside));
  EXPECT_FALSE(cache.dummy(outside));
  EXPECT_EQ(cache.elms(), 1);
}

// While a list is set, a release hands the reference to the list instead of removing the element.
// Here a starts with 2 references and b with 1; after three releases each has 1 left, owned by the
// list.
TEST_F(CacheFixture, KeepReleasedCapturesTheCallingThreadsReleases) {
  script.loadable.add(u"a");
  script.loadable.add(u"b");
  FakeRes *a = cache.get(u"a", nullptr, true), *b = cache.get(u"b", nullptr, true);
  cache.incRef(a);
  Memc<Ptr> kept;
  cache.keepReleased(&kept);
  cache.decRef(a);
  cache.decRef(a);  // captured once only
  cache.decRef(b);
  ASSERT_EQ(kept.elms(), 2);
  EXPECT_EQ(kept[0], a);
  EXPECT_EQ(kept[1], b);
  EXPECT_EQ(cache.ptrCount(a), 1);  // the list's reference
  EXPECT_EQ(cache.ptrCount(b), 1);
  // Capturing must end first, or the releases below would be captured again instead of removing
  // the elements.
  cache.keepReleased(nullptr);
  for (Ptr p : kept) cache.decRef(p);
  EXPECT_EQ(cache.elms(), 0);
}

// Covers both ways an element can linger: a waits in the removal queue and b is kept without
// references. Clearing destroys them regardless, and del does the same for the a loaded
// afterwards.
TEST_F(CacheFixture, ClearAndDelDestroyEverything) {
  script.loadable.add(u"a");
  script.loadable.add(u"b");
  cache.delayRemove(5);
  cache.decRef(cache.get(u"a", nullptr, true));
  cache.get(u"b");
  cache.clear();
  EXPECT_EQ(cache.elms(), 0);
  EXPECT_EQ(script.destroyed, 2);
  Time.frameTime = 10;
  cache.update();  // the queue went with them
  cache.get(u"a");
  cache.del();
  EXPECT_EQ(script.destroyed, 3);
}

// Here a fails to load and becomes a dummy, while b loads. The copy repeats names and dummy flags
// with new, unloaded resources, so the count of tries stays at 2.
TEST_F(CacheFixture, CopyTakesNamesAndDummiesWithoutReferences) {
  script.loadable.add(u"b");
  cache.mode(CACHE_DUMMY_ON_FAIL);
  FakeRes *a = cache.get(u"a", nullptr, true);
  cache.get(u"b");
  Cache<FakeRes> copy("Copy", 4, nullptr);
  copy = cache;
  EXPECT_EQ(copy.mode(), UInt(CACHE_DUMMY_ON_FAIL));
  ASSERT_EQ(copy.elms(), 2);
  EXPECT_EQ(Chars(copy.name(0)), u"a");
  EXPECT_EQ(Chars(copy.name(1)), u"b");
  EXPECT_TRUE(copy.dummy(copy[0]));
  EXPECT_FALSE(copy.dummy(copy[1]));
  EXPECT_EQ(copy.ptrCount(copy[0]), 0);
  EXPECT_EQ(Chars(copy[1]->file), u"");  // the data is not copied
  EXPECT_NE(copy[0], a);
  EXPECT_EQ(script.tried.elms(), 2);
}

TEST_F(CacheFixture, ElementsAndDescriptorsAreAligned) {
  // One byte padded to 16. The cache has no loader, but dummies need none, and their addresses and
  // names can still be checked.
  struct alignas(16) Wide {
    Byte b;
  };
  Cache<Wide> wide("Wide", 3, nullptr);
  wide.mode(CACHE_DUMMY_ALWAYS);
  for (const char16_t *name : {u"a", u"b", u"c", u"d"}) {
    Wide *w = wide.get(name);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 16, 0u);
    EXPECT_EQ(Chars(wide.name(w)), name);
  }
}

// In these modes a failed require returns like a get; only the stopping mode ends the program, as
// the next test shows.
TEST(CacheRequire, OtherModesGiveNull) {
  Cache<FakeRes> cache("Fake", 4, nullptr);
  cache.mode(CACHE_NULL_ON_FAIL);
  EXPECT_EQ(cache.require(u"missing"), nullptr);
  cache.mode(CACHE_FIND_ONLY);
  EXPECT_EQ(cache.require(u"missing", u"p"), nullptr);
}

// Each statement runs in a child process, so the language set there does not reach later tests.
// The anchors make the pattern cover the whole error output. The Polish text leaves out the
// resource type that the English one names.
TEST(CacheDeathTest, RequireStopsInEnglishAndPolish) {
  Materials.mode(CACHE_STOP_ON_FAIL);
  EXPECT_EXIT(Materials.require(u"x", u"p"), testing::ExitedWithCode(255),
              "^" + ExactText("Can't load Material \"x\"\nAdditional path \"p\"") + "\n$");
  EXPECT_EXIT(Materials.require(u"x"), testing::ExitedWithCode(255), "^" + ExactText("Can't load Material \"x\"") + "\n$");
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        Materials.require(u"x", u"p");
      },
      testing::ExitedWithCode(255), "^" + ExactText("Nie można wczytać \"x\"\nDodatkowa ścieżka \"p\"") + "\n$");
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        Materials.require(u"x");
      },
      testing::ExitedWithCode(255), "^" + ExactText("Nie można wczytać \"x\"") + "\n$");
}

namespace {
LoadScript PtrScript;
// CachePtr takes its cache as a template argument, which needs an object with static storage. It
// is declared after the script, so it is destroyed before the counter that its resources write to.
Cache<FakeRes> PtrCache("Ptr", 4, nullptr);
using FakePtr = CachePtr<FakeRes, PtrCache>;

// Since the cache is shared, each test starts with a new script and ends by emptying the cache.
// The test's own pointers are locals of its body and have released their elements by then.
struct CachePtrFixture : testing::Test {
  CachePtrFixture() {
    PtrScript = LoadScript();
    PtrScript.loadable.add(u"a");
    PtrScript.loadable.add(u"b");
    PtrCache.setLoadUser(FakeLoad, &PtrScript);
  }
  ~CachePtrFixture() override { PtrCache.del(); }
};
}  // namespace

// A copy adds a reference, while a move passes on the one it has: the count is 2 after both, and
// the source of the move is left null. Leaving the block releases only the moved-to pointer.
TEST_F(CachePtrFixture, CopiesCountAndReleasesRemove) {
  FakePtr a(u"a");
  ASSERT_TRUE(a);
  EXPECT_EQ(PtrCache.ptrCount(a), 1);
  {
    FakePtr copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(PtrCache.ptrCount(a), 2);
    FakePtr moved = static_cast<FakePtr &&>(copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(PtrCache.ptrCount(a), 2);
  }
  EXPECT_EQ(PtrCache.ptrCount(a), 1);
  // The raw address is kept only to ask the cache about it after the removal; it is not read
  // through.
  FakeRes *data = a;
  a.clear();
  EXPECT_EQ(a, nullptr);
  EXPECT_FALSE(PtrCache.contains(data));
}

// Assigning the same name again must find the held element before letting go of it. Releasing
// first would drop the only reference, destroy the element and load it a second time.
TEST_F(CachePtrFixture, AssigningTheHeldNameNeverUnloads) {
  FakePtr a;
  a = u"a";
  FakeRes *first = a;
  a = u"a";
  EXPECT_EQ(a, first);
  EXPECT_EQ(PtrScript.tried.elms(), 1);
  EXPECT_EQ(PtrCache.ptrCount(a), 1);
  a = Str(u"b");
  EXPECT_FALSE(PtrCache.contains(first));
  EXPECT_EQ(Chars(a.name()), u"b");
  FakePtr b(a.get());
  a = b;  // the same element: nothing changes
  EXPECT_EQ(PtrCache.ptrCount(a), 2);
  a = nullptr;
  EXPECT_EQ(PtrCache.ptrCount(b), 1);
}

// Such a pointer can be held, replaced and dropped without touching any count. The element of a
// goes to 2 while p holds it and returns to 1 when p takes the outside address again.
TEST_F(CachePtrFixture, APointerOutsideTheCacheIsHeldUncounted) {
  FakePtr a(u"a");
  GuardedPage page;  // an address right after unreadable memory: never read
  ASSERT_NE(page.data(), nullptr);
  FakeRes *outside = reinterpret_cast<FakeRes *>(page.data());
  {
    FakePtr p(outside);
    EXPECT_EQ(p.get(), outside);
    EXPECT_EQ(p.name(), nullptr);
    p = a;
    EXPECT_EQ(PtrCache.ptrCount(a), 2);
    p = outside;
  }
  EXPECT_EQ(PtrCache.ptrCount(a), 1);
  EXPECT_EQ(PtrCache.elms(), 1);
}

TEST_F(CachePtrFixture, FindGetAndRequireReplaceTheHeldElement) {
  FakePtr p;
  // Find does not load, so an empty cache gives null even for a loadable name.
  EXPECT_EQ(p.find(u"a"), nullptr);
  p.get(u"a");
  FakeRes *a = p;
  EXPECT_EQ(p.find(u"a"), a);
  EXPECT_EQ(PtrCache.ptrCount(a), 1);
  PtrCache.mode(CACHE_NULL_ON_FAIL);
  // The failed require still replaces the held element, and with its only reference gone the
  // element is removed.
  p.require(u"missing");
  EXPECT_EQ(p, nullptr);
  EXPECT_FALSE(PtrCache.contains(a));
  // The fixture does not reset the mode, so the test does it for the shared cache.
  PtrCache.mode(CACHE_STOP_ON_FAIL);
}

namespace {
// A resource that holds a reference to another element of its own cache: "parent" holds
// "child", which nothing else holds.
struct Link;
// Declared ahead of its definition because Link names the cache in its member's type, while the
// cache is defined with a loader that needs the complete Link.
extern Cache<Link> Links;
struct Link {
  CachePtr<Link, Links> next;
};
// Loading "parent" loads "child" from inside the loader. The child sets no link of its own, so the
// nesting ends there.
Bool LoadLink(Link &link, const Str &file) {
  if (!ComparePath(file, u"parent")) link.next = u"child";
  return true;
}
Cache<Link> Links("Link", 4, LoadLink);
using LinkPtr = CachePtr<Link, Links>;
}  // namespace

// The pointer being assigned from lives inside the element that the assignment destroys. Releasing
// the parent first would take the child's count from 1 to 0 and leave the source dangling.
// Counting first gives 2, and the parent's end brings it back to 1.
TEST(CachePtrAssignment, TakingTheHeldElementsOnlyReferenceKeepsIt) {
  LinkPtr p(u"parent");
  Link *child = p->next;
  ASSERT_NE(child, nullptr);
  p = p->next;  // counts the child before the parent (and with it its reference) goes
  EXPECT_EQ(p.get(), child);
  EXPECT_EQ(Links.ptrCount(child), 1);
  EXPECT_EQ(Links.elms(), 1);

  p = u"parent";
  EXPECT_EQ(Links.elms(), 2);
  child = p->next;
  // The move takes the reference out of the parent before the parent is released, so the count
  // stays at 1 and the child survives.
  p = static_cast<LinkPtr &&>(p->next);
  EXPECT_EQ(p.get(), child);
  EXPECT_EQ(Links.ptrCount(child), 1);
  EXPECT_EQ(Links.elms(), 1);
  p = nullptr;
  EXPECT_EQ(Links.elms(), 0);
}
