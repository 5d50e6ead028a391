/*
 * Checks the reading and writing of a widget's common saved block against byte strings assembled
 * by hand. The builder chains raw fields into an array, LoadBlock runs the loader over that array
 * in memory, and the tests compare the loaded values with the ones put in. Building the expected
 * bytes apart from the writer means an error shared by writer and reader still shows. The cases
 * cover versions 0 to 3, each cut short at every length, a written block read back, and input that
 * must be refused.
 */
#include "gui/GuiObjBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file/File.h"
#include "support/Bytes.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// ObjBlockBytes bytes built from the block's layout table, independent of the writer.
struct ObjBlockBytes {
  Bytes b;
  ObjBlockBytes &byte(Byte v) { return b.push_back(v), *this; }
  // Lowest byte first whatever the host's byte order: 0x80000001 becomes 01 00 00 80.
  ObjBlockBytes &u32(UInt v) {
    for (int i = 0; i < 4; i++) b.push_back(Byte(v >> (8 * i)));
    return *this;
  }
  // Copies the float's bit pattern into an integer, so it goes out through u32 in the same byte
  // order.
  ObjBlockBytes &f32(float v) {
    UInt u;
    std::memcpy(&u, &v, 4);
    return u32(u);
  }
  // A text length in the File's one-byte var-int form: 0x40 | (n - 1) for n > 0 (8-bit
  // characters follow), -n for UTF-16 (up to 64 characters).
  ObjBlockBytes &length(int n) { return byte(Byte(n > 0 ? 0x40 | (n - 1) : -n)); }
  ObjBlockBytes &rect() { return f32(-1.5f).f32(-2).f32(3).f32(4.25f); }
  ObjBlockBytes &text8(const char *t) {
    for (; *t; t++) b.push_back(Byte(*t));
    return *this;
  }
  ObjBlockBytes &text16(const char16_t *t) {
    for (; *t; t++) b.push_back(Byte(*t)), b.push_back(Byte(*t >> 8));
    return *this;
  }
};

// The starting values differ from what the cases store, so a field the loader leaves alone can be
// told from one it sets.
struct LoadedBlock {
  Bool visible = false, disabled = false;
  Rect rect{Vec2(9, 9), Vec2(9, 9)};
  Str desc = Str(u"old");
  Bool ok = false;
};

// The loader gets the struct's own fields to write into, so after a failure the result still shows
// how far they were changed.
LoadedBlock LoadBlock(const Bytes &bytes) {
  LoadedBlock l;
  File f(bytes.data(), Int(bytes.size()));
  l.ok = LoadGuiObjBlock(f, {l.visible, l.disabled, l.rect, l.desc});
  return l;
}

// An empty text takes its own branch, so no string is built from its character pointer.
std::u16string BlockText(const Str &s) { return s.length() ? std::u16string(static_cast<CChar *>(s), size_t(s.length())) : std::u16string(); }
}  // namespace

// The first flag changes sense between versions: in v3 a 1 means visible, in v0 to v2 a nonzero
// byte means hidden, so v0's 5 hides. In v2 the top bit of the 32-bit length marks UTF-16, and
// 0x80000001 is one such character. v0 stores no description, yet the old one must be cleared.
TEST(GuiObjBlock, ReadsEveryVersionFromTheLayoutTable) {
  const struct {
    const char *what;
    Bytes bytes;
    Bool visible, disabled;
    const char16_t *desc;
  } cases[] = {
      {"v3 shown, 8-bit text", ObjBlockBytes().byte(3).byte(1).byte(0).rect().length(2).text8("Hi").b, true, false, u"Hi"},
      {"v3 hidden, disabled, UTF-16 text", ObjBlockBytes().byte(3).byte(0).byte(1).rect().length(-2).text16(u"ąb").b, false, true, u"ąb"},
      {"v2 hidden byte 0 shows", ObjBlockBytes().byte(2).byte(0).byte(0).rect().u32(3).text8("abc").b, true, false, u"abc"},
      {"v2 hidden byte 1 hides, UTF-16 text", ObjBlockBytes().byte(2).byte(1).byte(1).rect().u32(0x80000001u).text16(u"ż").b, false, true, u"ż"},
      {"v1 terminated UTF-16", ObjBlockBytes().byte(1).byte(0).byte(0).rect().u32(2).text16(u"ok").byte(0).byte(0).b, true, false, u"ok"},
      {"v0 no description", ObjBlockBytes().byte(0).byte(5).byte(0).rect().b, false, false, u""},
  };
  for (const auto &c : cases) {
    LoadedBlock l = LoadBlock(c.bytes);
    EXPECT_TRUE(l.ok) << c.what;
    EXPECT_EQ(l.visible, c.visible) << c.what;
    EXPECT_EQ(l.disabled, c.disabled) << c.what;
    EXPECT_EQ(l.rect.min.x, -1.5f) << c.what;
    EXPECT_EQ(l.rect.min.y, -2.f) << c.what;
    EXPECT_EQ(l.rect.max.x, 3.f) << c.what;
    EXPECT_EQ(l.rect.max.y, 4.25f) << c.what;
    EXPECT_EQ(BlockText(l.desc), std::u16string(c.desc)) << c.what;
    // Every shorter read fails.
    for (size_t n = 0; n < c.bytes.size(); n++)
      EXPECT_FALSE(LoadBlock(Bytes(c.bytes.begin(), c.bytes.begin() + long(n))).ok) << c.what << " cut at " << n;
  }
}

// All the characters of "Tip" fit in 8 bits, so the text is expected in the short form: length
// byte 0x42 (0x40 | 2), then three bytes.
TEST(GuiObjBlock, WritesVersion3AndReadsItBack) {
  File f;
  f.writeMem();
  Rect r(Vec2(-1.5f, -2), Vec2(3, 4.25f));
  ASSERT_TRUE(SaveGuiObjBlock(f, true, true, r, Str(u"Tip")));
  Bytes saved(f.memData(), f.memData() + f.size());
  EXPECT_EQ(saved, ObjBlockBytes().byte(3).byte(1).byte(1).rect().length(3).text8("Tip").b);
  LoadedBlock l = LoadBlock(saved);
  EXPECT_TRUE(l.ok && l.visible && l.disabled);
  EXPECT_EQ(BlockText(l.desc), u"Tip");
}

TEST(GuiObjBlock, RefusesUnknownVersionsAndOverlongTexts) {
  // Each overlong text claims more than the bytes that follow: 0x80000002 asks for two UTF-16
  // characters, four bytes, and only two are there.
  const struct {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"version 4", ObjBlockBytes().byte(4).byte(1).byte(0).rect().byte(0).b},
      {"version as a long var-int", ObjBlockBytes().byte(0x80).byte(1).byte(1).byte(0).rect().byte(0).b},
      {"v3 length past the end", ObjBlockBytes().byte(3).byte(1).byte(0).rect().length(60).text8("ab").b},
      {"v2 length past the end", ObjBlockBytes().byte(2).byte(0).byte(0).rect().u32(0x7FFFFFFFu).text8("ab").b},
      {"v2 UTF-16 length past the end", ObjBlockBytes().byte(2).byte(0).byte(0).rect().u32(0x80000002u).text16(u"a").b},
      {"v1 count past the end", ObjBlockBytes().byte(1).byte(0).byte(0).rect().u32(1000).text16(u"a").b},
  };
  for (const auto &c : cases) EXPECT_FALSE(LoadBlock(c.bytes).ok) << c.what;
  // An unknown version leaves every field as it was.
  LoadedBlock l = LoadBlock(cases[0].bytes);
  EXPECT_EQ(l.rect.min.x, 9.f);
  EXPECT_EQ(BlockText(l.desc), u"old");
}
