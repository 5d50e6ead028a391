// Enum: the three stored versions, look-ups, saving, the declaration export and bad data.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/file/FileTestSupport.h"
#include "cache/GlobalCaches.h"
#include "cache/Enum.h"
#include "hash/MD5.h"
#include "support/ExactText.h"

using namespace XN;
using namespace XNTest;

namespace {
// An "ENUM" stream written field by field by the test: version 0 (raw 64-byte names), 1
// (32-bit-length names) or 2 (variable-length names), with the given orders for versions 1-2.
struct EnumFixture {
  int version = 2;
  std::string name = "Kinds";
  std::vector<std::string> elms;
  std::vector<XN::UInt> keys;  // word 3 of each id (words 0-2 are the index + 1)
  std::vector<int> orders;     // 2 x count; empty: the sorted orders

  // Writes the value low byte first, so 0x0102 becomes 02 01 00 00.
  static void U32(Bytes &b, XN::UInt v) {
    for (int i = 0; i < 4; i++) b.push_back(XN::Byte(v >> (8 * i)));
  }
  // Writes the length and then the characters without a terminator. In version 2, "Kinds" (5)
  // gives m = 4 and the single byte 0x44, while 70 characters give m = 69 and the two bytes 0xC5
  // 0x01.
  static void Name(Bytes &b, int version, const std::string &s) {
    if (version == 2) {  // +L as a variable-length signed number: L - 1 with the sign flag 0x40
      unsigned m = unsigned(s.size()) - 1;
      // Tested first because size() - 1 wraps around for an empty name, which would send it into
      // the two-byte branch.
      if (s.empty()) b.push_back(0);
      else if (m < 64) b.push_back(XN::Byte(0x40 | m));
      else b.push_back(XN::Byte(0xC0 | (m & 0x3F))), b.push_back(XN::Byte(m >> 6));
    } else {
      // Version 1 spends four bytes on each length, whatever its size.
      U32(b, XN::UInt(s.size()));
    }
    b.insert(b.end(), s.begin(), s.end());
  }
  // Builds the stream in memory. Version 0 returns early, so keys and orders have no effect there.
  Bytes write() const {
    Bytes b = {'E', 'N', 'U', 'M', XN::Byte(version)};
    if (version == 0) {
      b.push_back(0);
      std::string raw = name;
      raw.resize(64, '\0');
      b.insert(b.end(), raw.begin(), raw.end());
      U32(b, XN::UInt(elms.size()));
      for (std::string e : elms) {
        e.resize(64, '\0');
        b.insert(b.end(), e.begin(), e.end());
      }
      // Four filler bytes per element follow the names. The version 0 test expects a good load and
      // a sorted name order in spite of them.
      b.insert(b.end(), elms.size() * 4, 0xAA);
      return b;
    }
    Name(b, version, name);
    // The count takes one byte, so a fixture has to stay below 256 elements.
    b.push_back(XN::Byte(elms.size()));
    for (size_t i = 0; i < elms.size(); i++) {
      Name(b, version, elms[i]);
      // Index + 1 keeps an id from being all zero even when keys is empty and word 3 is 0.
      for (int w = 0; w < 3; w++) U32(b, XN::UInt(i + 1));
      // keys must be empty or have one entry per element, since the index is not checked.
      U32(b, keys.empty() ? 0 : keys[i]);
    }
    for (int o : orders) U32(b, XN::UInt(o));
    return b;
  }
};

// The File reads straight from the caller's bytes, which outlive it here.
Bool LoadBytes(Enum &e, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return e.load(f);
}
}  // namespace

TEST(Enum, StoredOrderLookUpsAndKeys) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    EnumFixture fx;
    fx.version = version;
    fx.elms = {"C", "A", "B"};
    fx.keys = {30, 10, 20};
    // Words 0-2 rise with the index but word 3 does not (30, 10, 20). The id order 1, 2, 0
    // therefore ranks ids by word 3 first.
    fx.orders = {1, 2, 0, 1, 2, 0};  // by name A B C; by id (key) 10 20 30
    Enum e;
    ASSERT_TRUE(LoadBytes(e, fx.write()));
    EXPECT_STREQ(e.name(), "Kinds");
    ASSERT_EQ(e.elms(), 3);
    const char *names[] = {"C", "A", "B"};
    for (Int i = 0; i < 3; i++) {
      EXPECT_EQ(e.find(names[i]), i);
      EXPECT_EQ(e.find(e.elmID(i)), i);
      EXPECT_EQ(e.findKey(e.elmKey(i)), i);
    }
    // Names match without regard to case, in both 8-bit and 16-bit strings.
    EXPECT_EQ(e.find("c"), 0);
    EXPECT_EQ(e.find(u"b"), 2);
    // An empty name, a null name and a zero id count as not found.
    EXPECT_EQ(e.find(""), -1);
    EXPECT_EQ(e.find(static_cast<CChar8 *>(nullptr)), -1);
    EXPECT_EQ(e.find("D"), -1);
    EXPECT_EQ(e.find(UID().zero()), -1);
    EXPECT_EQ(e.findKey(0), -1);
    EXPECT_EQ(e.findKey(40), -1);
    // Indexes just outside 0..2 are answered with an invalid id, a null element or key 0.
    EXPECT_FALSE(e.elmID(-1).valid());
    EXPECT_FALSE(e.elmID(3).valid());
    EXPECT_EQ(e.elm(3), nullptr);
    EXPECT_EQ(e.elmKey(-1), 0u);
  }
}

// Version 0 stores no ids, so they are derived from the names on loading. Saving must then keep
// them, together with the names, in the version 2 form.
TEST(Enum, VersionZeroGetsDigestIdsAndSavesAsVersionTwo) {
  EnumFixture fx;
  fx.version = 0;
  fx.elms = {"Wood", "stone", std::string(64, 'x')};  // the last fills its field without a 0
  Enum e;
  ASSERT_TRUE(LoadBytes(e, fx.write()));
  ASSERT_EQ(e.elms(), 3);
  // One of the 64 characters gives way to the terminator.
  EXPECT_EQ(std::string(e.elm(2)->name), std::string(63, 'x'));
  for (Int i = 0; i < 3; i++) {
    // The digest covers the name as kept, so the third id comes from 63 characters and not from
    // the 64 in the stream.
    MD5Digest d = MD5Mem(e.elm(i)->name, Int(std::strlen(e.elm(i)->name)));
    EXPECT_EQ(std::memcmp(e.elmID(i).b, d.b, 16), 0) << i;
  }
  EXPECT_EQ(e.find("STONE"), 1);
  // Case is ignored in sorting too: by raw bytes 'W' (0x57) would come before 's' (0x73).
  EXPECT_EQ(e.nameOrder()[0], 1);  // stone, Wood, xxx
  TempFolder dir;
  ASSERT_TRUE(e.save(Name(dir / "k.enum")));
  Bytes saved = ReadBytes(dir / "k.enum");
  ASSERT_GE(saved.size(), 5u);
  EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 5), (Bytes{'E', 'N', 'U', 'M', 2}));
  // No "@new" file may stay behind after a successful save.
  EXPECT_FALSE(std::filesystem::exists(dir / "k.enum@new"));
  Enum again;
  ASSERT_TRUE(again.load(Name(dir / "k.enum")));
  ASSERT_EQ(again.elms(), 3);
  for (Int i = 0; i < 3; i++) {
    EXPECT_STREQ(again.elm(i)->name, e.elm(i)->name);
    EXPECT_EQ(again.elmID(i), e.elmID(i));
  }
}

TEST(Enum, LongNamesAndDamagedStreams) {
  EnumFixture fx;
  fx.elms = {std::string(70, 'n'), "next"};
  fx.orders = {0, 1, 0, 1};
  Enum e;
  ASSERT_TRUE(LoadBytes(e, fx.write()));
  EXPECT_EQ(std::string(e.elm(0)->name), std::string(63, 'n'));
  // The 70-byte name is cut to 63 characters, yet its whole length has to be consumed, or this
  // second name would be read from the wrong place.
  EXPECT_STREQ(e.elm(1)->name, "next");
  EXPECT_EQ(e.find("next"), 1);

  // Orders that are not sorted permutations are rebuilt: look-ups stay inside the elements.
  for (std::vector<int> orders : {std::vector<int>{5, -1, 0, 0}, std::vector<int>{1, 0, 1, 0}, std::vector<int>{0, 0, 1, 1}}) {
    // The first set holds 5 and -1, outside the two elements. The second has the names right
    // ("next" sorts before "nnn...") but the ids reversed. The third repeats an index.
    fx.orders = orders;
    ASSERT_TRUE(LoadBytes(e, fx.write()));
    EXPECT_EQ(e.find("next"), 1);
    EXPECT_EQ(e.find(e.elmID(0)), 0);
  }
  fx.orders = {0, 1, 0, 1};
  Bytes good = fx.write();
  // Each case damages one thing in a stream that loads. The count sits at offset 11, after 5
  // header bytes, 1 length byte and the 5 letters of "Kinds"; 0x7F there claims 127 elements where
  // 2 follow.
  struct Case {
    const char *name;
    Bytes bytes;
  } cases[] = {
      {"magic", [&] { Bytes b = good; b[0] = 'X'; return b; }()},
      {"version 3", [&] { Bytes b = good; b[4] = 3; return b; }()},
      {"cut short", Bytes(good.begin(), good.end() - 1)},
      {"count beyond the bytes", [&] { Bytes b = good; b[5 + 1 + 5] = 0x7F; return b; }()},
      {"empty", {}},
  };
  // The same Enum is reused, so a failed load has to drop the elements and name left by the load
  // before it.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(LoadBytes(e, c.bytes));
    EXPECT_EQ(e.elms(), 0);
    EXPECT_STREQ(e.name(), "");
  }
  EnumFixture v1;
  v1.version = 1;
  v1.elms = {"a"};
  v1.orders = {0, 0};
  Bytes long_name = v1.write();
  // Offset 15 is 5 header bytes, a 4-byte length, 5 letters and the count byte. The low length
  // byte changes from 1 to 255.
  long_name[5 + 4 + 5 + 1] = 0xFF;  // the element's name length runs past the end
  EXPECT_FALSE(LoadBytes(e, long_name));
}

TEST(Enum, CreateExportAndFailedSaves) {
  EnumElm elms[3];
  elms[0].setName("Gamma");
  elms[1].setName(u"Alpha");
  elms[2].setName("Beta");
  // Keys run 3, 2, 1, against the index, so findKey(3) has to give element 0.
  for (Int i = 0; i < 3; i++) elms[i].id.i[3] = UInt(3 - i), elms[i].id.i[0] = 1;
  Enum e;
  e.create(u"SHAPE", Memp<EnumElm>(elms, 3));
  EXPECT_EQ(e.find("alpha"), 1);
  EXPECT_EQ(e.findKey(3), 0);
  TempFolder dir;
  ASSERT_TRUE(e.exportHeader(Name(dir / "shape.h")));
  std::string rule = "/" + std::string(78, '*') + "/";
  // Elements are exported in stored order, not sorted. The text starts with a UTF-8 byte order
  // mark and uses CRLF line ends.
  std::string text = "\xEF\xBB\xBF" + rule + "\r\nenum SHAPE\r\n{\r\n\tGamma,\r\n\tAlpha,\r\n\tBeta,\r\n};\r\n" + rule + "\r\n";
  EXPECT_EQ(ReadBytes(dir / "shape.h"), Bytes(text.begin(), text.end()));
  EXPECT_FALSE(e.exportHeader(Name(dir / "missing/shape.h")));
  {
    CountingCalls calls;
    calls.fail_write = 0;
    UsingCalls using_calls(calls);
    EXPECT_FALSE(e.exportHeader(Name(dir / "failed.h")));
  }
  // A failed save keeps the previous file.
  WriteBytes(dir / "old.enum", {1, 2, 3});
  {
    CountingCalls calls;
    calls.fail_write = 0;
    UsingCalls using_calls(calls);
    EXPECT_FALSE(e.save(Name(dir / "old.enum")));
  }
  EXPECT_EQ(ReadBytes(dir / "old.enum"), (Bytes{1, 2, 3}));
  // A failed save also has to clean up its "@new" file.
  EXPECT_FALSE(std::filesystem::exists(dir / "old.enum@new"));
  Enum copy = e;
  EXPECT_EQ(copy.find("Beta"), 2);
  e.del();
  // The copy owns its elements, so deleting the source leaves its look-ups working.
  EXPECT_EQ(copy.find("Beta"), 2);
}

TEST(EnumDeathTest, MissingFilesAndElementsStop) {
  EXPECT_EXIT(Enum().loadOrExit(u"x"), testing::ExitedWithCode(255), ExactText("Can't load enum \"x\""));
  Enum e;
  // The enum name in the message is empty because nothing was loaded into e.
  EXPECT_EXIT(e.findOrExit("nothing"), testing::ExitedWithCode(255), ExactText("Element \"nothing\" not found in enum \"\""));
}

TEST(Enum, TheGlobalCacheIsNamedEnum) { EXPECT_EQ(GlobalCacheObject(CACHE_ENUM), &Enums); }
