// The Text object: its style, its copy, its codes through saving and loading, its older forms
// and the loads it refuses.
#include "gui/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "file/File.h"
#include "gui/Gui.h"
#include "gui/GuiObjBlock.h"
#include "gui/GuiSkin.h"
#include "gui/TextStyle.h"
#include "support/ByteWriter.h"
#include "support/GuiObjBlockBytes.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;

namespace {
// The character index of each code.
std::vector<int> Indexes(const Text &t) {
  std::vector<int> out;
  CChar *start = t.text;
  for (const TextCode &c : t.codes) out.push_back(int(c.pos - start));
  return out;
}

Bool Load(Text &t, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return t.load(f, Str());
}
}  // namespace

// Without its own style and without any skin's text style there is nothing to draw with.
TEST(Text, NoStyleDrawsNothing) {
  ASSERT_EQ(GUI.skin.get(), nullptr);
  Text t;
  t.create(u"shown?");
  EXPECT_EQ(t.style(), nullptr);
  GuiSkin skin;
  t.skin = &skin;
  EXPECT_EQ(t.style(), nullptr) << "a skin without a text style";
  GuiPC gpc;
  gpc.visible = gpc.enabled = true;
  t.draw(gpc);
  EXPECT_EQ(t.type, GO_TEXT);
  t.skin.clear();
}

// A copy's codes point into its own text, at the same indexes, and stay when the source changes.
TEST(Text, CopyRebasesItsCodes) {
  Text a, b;
  a.create(u"");
  a.code(u"one [color=F00]two[/color] three");
  ASSERT_EQ(Indexes(a), (std::vector<int>{4, 7}));
  b = a;
  EXPECT_EQ(Indexes(b), (std::vector<int>{4, 7}));
  const Str markup = a.code();
  a.set(u"changed");
  a.del();
  EXPECT_EQ(XNTest::Chars(b.code()), XNTest::Chars(markup));
  EXPECT_EQ(b.type, GO_TEXT);
  Text never;
  b = never;
  EXPECT_EQ(b.type, GO_NONE);
}

// Saving and loading keeps the text, the wrap mode and each code at its index and state.
TEST(Text, CodesKeepTheirIndexThroughSaveAndLoad) {
  Text a, b;
  a.create(u"");
  a.code(u"[shadow=8]ab[/shadow]c[color=12345678]d[nocode][x][/nocode]");
  a.auto_line = 2;
  a.desc = u"tip";
  Bytes bytes = XNTest::Written([&](File &f) { return a.save(f, Str()); });
  ASSERT_TRUE(Load(b, bytes));
  EXPECT_EQ(XNTest::Chars(b.text), XNTest::Chars(a.text));
  EXPECT_EQ(Indexes(b), Indexes(a));
  EXPECT_EQ(XNTest::Chars(b.code()), XNTest::Chars(a.code()));
  EXPECT_EQ(b.auto_line, 2);
  EXPECT_EQ(XNTest::Chars(b.desc), u"tip");
  EXPECT_EQ(b.type, GO_TEXT);
  EXPECT_EQ(XNTest::CutFilesAccepted(bytes, [](File &f) {
              Text t;
              return t.load(f, Str());
            }),
            0);
}

namespace {
// One code of the version 4 and 5 layout, and of the version 3 layout.
ByteWriter &Code5(ByteWriter &w, Int index) {
  return w.byte(1).byte(2).byte(0).byte(200).byte(10).byte(20).byte(30).byte(40).i32(index);
}
ByteWriter &Code3(ByteWriter &w, Int index) {
  return w.byte(1).byte(9).byte(9).byte(9).byte(2).byte(9).byte(9).byte(9).byte(200).byte(10).byte(20).byte(30).byte(40).i32(index);
}
}  // namespace

// Older forms: their texts, wrap modes and codes (version 3 codes take nocode mode 3).
TEST(Text, OlderForms) {
  struct Case {
    const char *name;
    ByteWriter bytes;
    Byte auto_line;
    std::vector<int> indexes;
    Byte nocode_mode;
  };
  auto v4 = [](Byte version) {
    ByteWriter w = XNTest::GuiObjBlockBytes();
    w.byte(version).byte(1).str32("abcd").str32("").str32("dropped");
    return w;
  };
  ByteWriter w4 = v4(4), w3 = v4(3), w2 = v4(2), w1 = XNTest::GuiObjBlockBytes(), w0 = XNTest::GuiObjBlockBytes();
  Code5(Code5(w4.i32(2), 0), 4);
  Code3(w3.i32(1), 2);
  w1.byte(1);
  for (const char16_t *s : {u"abcd", u"", u"x"}) {
    std::u16string t(s);
    w1.u32(UInt(t.size())).raw(t.data(), t.size() * 2).raw(u"", 2);
  }
  w0.byte(0);
  for (const char *s : {"abcd", "", "x"}) w0.u32(UInt(std::strlen(s))).raw(s, std::strlen(s) + 1);
  const Case cases[] = {
      {"4", w4, 1, {0, 4}, 0}, {"3", w3, 1, {2}, 3}, {"2", w2, 1, {}, 0}, {"1", w1, 0, {}, 0}, {"0", w0, 0, {}, 0},
  };
  for (const Case &c : cases) {
    Text t;
    ASSERT_TRUE(Load(t, c.bytes.b)) << c.name;
    EXPECT_EQ(XNTest::Chars(t.text), u"abcd") << c.name;
    EXPECT_EQ(t.auto_line, c.auto_line) << c.name;
    EXPECT_EQ(Indexes(t), c.indexes) << c.name;
    for (const TextCode &code : t.codes) {
      EXPECT_EQ(code.nocode_mode, c.nocode_mode) << c.name;
      EXPECT_EQ(code.shadow_mode, 1) << c.name;
      EXPECT_EQ(code.color_mode, 2) << c.name;
      EXPECT_EQ(code.shadow, 200) << c.name;
      EXPECT_EQ(code.color.r, 10) << c.name;
      EXPECT_EQ(code.color.a, 40) << c.name;
    }
  }
}

// A later version, a code beyond the text or before the one ahead of it: refused, the object
// left deleted.
TEST(Text, RefusedLoads) {
  auto v5 = [](UInt count) {
    ByteWriter w = XNTest::GuiObjBlockBytes();
    w.byte(5).byte(0).bytes(XNTest::Written([](File &f) { return f.putStr(Str(u"abc")).ok(); }));
    w.byte(0).byte(0).varuint(count);
    return w;
  };
  ByteWriter later = XNTest::GuiObjBlockBytes(), beyond = v5(1), backwards = v5(2), negative = v5(1), huge = v5(0xFFFFFFF);
  later.byte(6).byte(0);
  Code5(beyond, 4);
  Code5(Code5(backwards, 2), 1);
  Code5(negative, -1);
  ByteWriter fine = v5(2);
  Code5(Code5(fine, 1), 3);
  for (const ByteWriter *w : {&later, &beyond, &backwards, &negative, &huge}) {
    Text t;
    t.create(u"old");
    EXPECT_FALSE(Load(t, w->b));
    EXPECT_EQ(t.type, GO_NONE);
    EXPECT_EQ(t.text.length(), 0);
    EXPECT_EQ(t.codes.elms(), 0);
  }
  Text t;
  ASSERT_TRUE(Load(t, fine.b));
  EXPECT_EQ(Indexes(t), (std::vector<int>{1, 3}));
}
