/*
 * Checks a set of names that is saved to a file as a table, after which a name can be written as a
 * short index into that table. The helpers build a set from literals, save it to a File in memory
 * and hand back the bytes, so the tests can compare exact layouts, damage single fields or load
 * the bytes into a second set. An index has meaning only beside a set with the same elements in
 * the same order, so the round trip writes names through one set and reads them through its loaded
 * copy. A name outside the set is written in full after an escape.
 */
#include "file/StrSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"
#include "file/File.h"
#include "memory/Memc.h"

using namespace XN;
using XNTest::Chars;

namespace {
using StrSets = XNTest::WithCodePage<CodePage::Windows1252>;

Memc<Str> Names(std::initializer_list<CChar *> list) {
  Memc<Str> names;
  for (CChar *name : list) names.New() = name;
  return names;
}

// Index 0 is included, and in a built set that is the empty name, so expected lists start with u""
// and are one longer than the count of distinct names.
std::vector<std::u16string> Elements(const StrSet &set) {
  std::vector<std::u16string> out;
  for (Int i = 0; i < set.elms(); i++) out.push_back(Chars(set.elm(i)));
  return out;
}

// The bytes are copied out because memData belongs to the File, which the callers destroy on
// return.
std::vector<Byte> SavedBytes(File &f) { return std::vector<Byte>(f.memData(), f.memData() + f.size()); }

std::vector<Byte> Saved(const StrSet &set) {
  File f;
  f.writeMem();
  EXPECT_TRUE(set.save(f));
  return SavedBytes(f);
}

// The bytes of one name written with putStr.
std::vector<Byte> Written(const StrSet &set, const Str &name) {
  File f;
  f.writeMem();
  set.putStr(f, name);
  return SavedBytes(f);
}

// Besides returning the name, this checks that getStr used up exactly the given bytes: a short
// read would leave end() false.
Str ReadBack(const StrSet &set, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  Str name = set.getStr(f);
  EXPECT_TRUE(f.ok());
  EXPECT_TRUE(f.end());
  return name;
}

// Overwrites four bytes in place through memcpy, since the fields start at unaligned positions
// such as 2 and 6. The caller must keep at + 4 within the vector.
void Put32(std::vector<Byte> &bytes, size_t at, UInt value) { std::memcpy(&bytes[at], &value, 4); }
}  // namespace

TEST_F(StrSets, CreateKeepsDistinctNamesInOrder) {
  // Without case sensitivity A/a and B/b each merge, so four names give two elements plus the
  // empty one: 3.
  EXPECT_EQ(Elements(StrSet(Names({u"b", u"A", u"a", u"B"}))).size(), 3u);
  std::vector<std::u16string> ci = Elements(StrSet(Names({u"b", u"A", u"a", u"B"})));
  EXPECT_EQ(ci[0], u"");
  // Which spelling of a merged pair survives is left open on purpose; the order of the elements is
  // not.
  EXPECT_TRUE(ci[1] == u"A" || ci[1] == u"a");
  EXPECT_TRUE(ci[2] == u"B" || ci[2] == u"b");
  // With case sensitivity the order follows the character codes, so both capitals come before both
  // small letters.
  EXPECT_EQ(Elements(StrSet(Names({u"b", u"A", u"a", u"B"}), true)),
            (std::vector<std::u16string>{u"", u"A", u"B", u"a", u"b"}));
  // In path mode case, the kind of slash and a closing slash do not tell names apart, so the first
  // two merge, and u"" merges with element 0: five names leave 4 elements. Digits compare as
  // characters, which puts img10 before img2.
  std::vector<std::u16string> paths = Elements(StrSet(Names({u"Dir/x", u"dir\\X\\", u"img10", u"img2", u""}), false, true));
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_TRUE(paths[1] == u"Dir/x" || paths[1] == u"dir\\X\\");
  EXPECT_EQ(paths[2], u"img10");
  EXPECT_EQ(paths[3], u"img2");
  StrSet none(Names({}));
  EXPECT_EQ(Elements(none), std::vector<std::u16string>{u""});
  // An index just past the end or below zero gives an empty name instead of failing.
  EXPECT_EQ(none.elm(1).length(), 0);
  EXPECT_EQ(none.elm(-1).length(), 0);
}

TEST_F(StrSets, FileFormBytes) {
  // A 16-bit name right after 8-bit ones starts at an odd offset: names are not padded.
  StrSet set(Names({u"\u00E9", u"b"}));
  // After two leading bytes come the count 3, the data size 7 and three offsets: 0, 1 and 3. The
  // top bit of the last offset marks 16-bit characters. The data is 1 byte for the empty name, 2
  // for "b" and 4 for the accented letter with its two-byte terminator, which makes 7.
  std::vector<Byte> expected = {0x00, 0x00, 3, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0x80,
                                0x00, 'b', 0x00, 0xE9, 0x00, 0x00, 0x00};
  EXPECT_EQ(Saved(set), expected);
  StrSet flags(Names({u"x"}), true, true);
  std::vector<Byte> saved = Saved(flags);
  // Both options on give 3 in the second byte, against 0 for the plain set above.
  EXPECT_EQ(saved[1], 3);
}

TEST_F(StrSets, RoundTripKeepsNames) {
  for (Bool paths : {false, true})
    for (Bool case_sensitive : {false, true}) {
      SCOPED_TRACE(Int(paths) * 2 + Int(case_sensitive));
      Memc<Str> names = Names({u"Images/Sky.png", u"\u00E9t\u00E9", u"\u4E2D\u6587", u"b", u"a\u00FF", u"Zed", u"ab"});
      StrSet set(names, case_sensitive, paths);
      std::vector<Byte> bytes = Saved(set);
      bytes.push_back(0x5A);  // what follows the set in the file stays unread
      File f(bytes.data(), Int(bytes.size()));
      StrSet loaded;
      ASSERT_TRUE(loaded.load(f));
      // One byte left means that load took its own bytes and stopped there.
      EXPECT_EQ(f.left(), 1);
      EXPECT_EQ(loaded.caseSensitive(), case_sensitive);
      EXPECT_EQ(loaded.paths(), paths);
      EXPECT_EQ(Elements(loaded), Elements(set));
      for (const Str &name : names) {
        std::vector<Byte> written = Written(set, name);
        EXPECT_EQ(written.size(), 1u) << "every name of the set is an index";
        // No two of these names merge in any of the four modes, so the exact spelling has to come
        // back, not just an equal name.
        EXPECT_EQ(Chars(ReadBack(loaded, written)), Chars(name));
      }
      // A name that is not in the set goes in full after the escape.
      Str missing(u"missing \u4E2D");
      std::vector<Byte> written = Written(set, missing);
      EXPECT_EQ(written[0], 0xFF);
      EXPECT_EQ(Chars(ReadBack(loaded, written)), Chars(missing));
    }
}

TEST_F(StrSets, IndexWidthFollowsTheCount) {
  // The empty element adds one to each count: 254 names make 255 elements with a highest index of
  // 254, so 0xFF stays free as the one-byte escape. One more name needs two bytes. The same step
  // comes between 65534 and 65535 names, where the width goes from two bytes to three.
  for (Int names : {254, 255, 65534, 65535}) {
    SCOPED_TRACE(names);
    Memc<Str> list;
    for (Int i = 0; i < names; i++) list.New() = Str(u"n") + i;
    StrSet set(list);
    ASSERT_EQ(set.elms(), names + 1);
    size_t width = names + 1 <= 255 ? 1 : names + 1 <= 65535 ? 2 : 3;
    Str last = set.elm(set.elms() - 1);
    std::vector<Byte> index = Written(set, last);
    ASSERT_EQ(index.size(), width);
    // Starts at zero because memcpy fills just the low one to three bytes.
    UInt value = 0;
    std::memcpy(&value, index.data(), width);
    EXPECT_EQ(value, UInt(set.elms() - 1));
    EXPECT_EQ(Chars(ReadBack(set, index)), Chars(last));
    std::vector<Byte> escape = Written(set, Str(u"x"));
    // The escape is as wide as an index, with its bytes at 0xFF, so a reader can tell the two
    // apart after reading one index width.
    EXPECT_EQ(escape, (width == 1   ? std::vector<Byte>{0xFF, 0x40, 'x'}
                       : width == 2 ? std::vector<Byte>{0xFF, 0xFF, 0x40, 'x'}
                                    : std::vector<Byte>{0xFF, 0xFF, 0xFF, 0x40, 'x'}));
    EXPECT_EQ(Chars(ReadBack(set, escape)), u"x");
  }
}

TEST_F(StrSets, EmptySetWritesNamesInFull) {
  StrSet never;
  EXPECT_EQ(Written(never, Str(u"abc")), (std::vector<Byte>{0xFF, 0x42, 'a', 'b', 'c'}));
  EXPECT_EQ(Chars(ReadBack(never, Written(never, Str(u"abc")))), u"abc");
  EXPECT_EQ(Written(never, Str()), (std::vector<Byte>{0xFF, 0x00}));
}

TEST_F(StrSets, CorruptedSetsAreRejected) {
  StrSet good(Names({u"\u00E9", u"b", u"cd"}));
  // 00 00 | count 4 | size 10 | offsets 0, 1, 3, 6|W | data: 00 'b' 00 'c' 'd' 00 E9 00 00 00
  const std::vector<Byte> base = Saved(good);
  ASSERT_EQ(base.size(), 2u + 8 + 16 + 10);
  // The lambdas capture nothing, so they convert to plain function pointers. In the base bytes the
  // count is at 2, the size at 6, the four offsets at 10, 14, 18 and 22, and the data starts at
  // 26.
  struct Case {
    CChar8 *what;
    void (*corrupt)(std::vector<Byte> &);
  } cases[] = {
      {"version 1", [](std::vector<Byte> &b) { b[0] = 1; }},
      {"negative count", [](std::vector<Byte> &b) { Put32(b, 2, 0xFFFFFFFF); }},
      {"huge count", [](std::vector<Byte> &b) { Put32(b, 2, 0x3FFFFFFF); }},
      {"count beyond the bytes", [](std::vector<Byte> &b) { Put32(b, 2, 7); }},
      {"negative data size", [](std::vector<Byte> &b) { Put32(b, 6, 0x80000000); }},
      {"data size beyond the bytes", [](std::vector<Byte> &b) { Put32(b, 6, 11); }},
      {"offset beyond the data", [](std::vector<Byte> &b) { Put32(b, 14, 10); }},
      {"16-bit offset beyond the data", [](std::vector<Byte> &b) { Put32(b, 14, 0x8000000A); }},
      {"8-bit name without terminator", [](std::vector<Byte> &b) { b.back() = 'x'; Put32(b, 14, 9); Put32(b, 22, 0); }},
      {"16-bit name without terminator", [](std::vector<Byte> &b) { b[b.size() - 2] = 1; }},
      {"16-bit terminator on the other step", [](std::vector<Byte> &b) {
         // Offset 3 is byte 29. Bytes 30 and 31 are both zero but belong to different 16-bit
         // units, so a search that ignored the two-byte step would take them for a terminator.
         Put32(b, 22, 0x80000003);  // units 'c' 0, 0 'x', 'y' 'z', then 1 and the end
         b[30] = b[31] = 0;
         b[32] = 'x';
         b[33] = 'y';
         b[34] = 'z';
         b[35] = 1;
       }},
      {"cut short", [](std::vector<Byte> &b) { b.pop_back(); }},
      {"cut in the header", [](std::vector<Byte> &b) { b.resize(5); }},
      {"nothing", [](std::vector<Byte> &b) { b.clear(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Byte> bytes = base;
    c.corrupt(bytes);
    File f(bytes.data(), Int(bytes.size()));
    // Starts with a name in it to show that a failed load also discards the old content, even the
    // empty element.
    StrSet set(Names({u"previous"}));
    EXPECT_FALSE(set.load(f));
    EXPECT_EQ(set.elms(), 0);
    EXPECT_EQ(set.elm(0).length(), 0);
    EXPECT_EQ(Written(set, Str(u"a"))[0], 0xFF);
  }
  // The untouched bytes load, and names whose starts share one terminator are accepted.
  std::vector<Byte> shared = base;
  // Position 18 is the third offset (10 + 2 * 4). Moving it from 3 to 4 keeps the names in
  // ascending order: b, d, then the accented letter.
  Put32(shared, 18, 4);  // "d", the tail of "cd"
  File f(shared.data(), Int(shared.size()));
  StrSet set;
  ASSERT_TRUE(set.load(f));
  EXPECT_EQ(Elements(set), (std::vector<std::u16string>{u"", u"b", u"d", u"\u00E9"}));
}
