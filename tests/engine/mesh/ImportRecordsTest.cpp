#include <gtest/gtest.h>

#include <cstring>

#include "animation/Animation.h"
#include "file/File.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "support/ByteWriter.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::ByteWriter;
using XNTest::Chars;

namespace {
// A record with every field away from its default; text i is "T<i>", the name "Rock".
ImportMaterial FilledMaterial() {
  ImportMaterial m;
  m.cull = 7;
  m.flags = 0x81;
  m.technique = -3;
  m.color = Vec4(0.5f, 0.25f, 2, 0.75f);
  m.ambient = Vec(1, 2, 3);
  m.specular = Vec(0.2f, 0.7f, 0.5f);
  m.shader_extra = 9;
  m.glow = 8;
  m.normal = 0.5f;
  m.bump = 7;
  m.texture_scale = 6;
  m.detail_scale = 5;
  m.detail_power = 4;
  m.reflection = 3;
  for (Int i = 0; i < IMPORT_NAME; i++) m.texts[i] = (i < 10 ? Str(u"T") + Char(u'0' + i) : Str(u"T1") + Char(u'0' + i - 10));
  m.texts[IMPORT_NAME] = u"Rock";
  return m;
}
// The File string of a short ASCII text: its length as a signed var-int (positive L as L - 1
// with bit 6 set, 0 as 0), then its bytes.
ByteWriter &Ascii(ByteWriter &w, const char *s) {
  size_t n = std::strlen(s);
  w.byte(n ? Byte(0x40 | (n - 1)) : 0);
  return w.raw(s, n);
}
void ExpectDefaultMaterial(const ImportMaterial &m) {
  ImportMaterial d;
  EXPECT_EQ(m.cull, d.cull);
  EXPECT_EQ(m.flags, d.flags);
  EXPECT_EQ(m.technique, d.technique);
  EXPECT_EQ(std::memcmp(&m.color, &d.color, sizeof(Vec4)), 0);
  EXPECT_EQ(std::memcmp(&m.ambient, &d.ambient, sizeof(Vec)), 0);
  EXPECT_EQ(std::memcmp(&m.specular, &d.specular, sizeof(Vec)), 0);
  EXPECT_EQ(m.normal, 1.0f);
  EXPECT_EQ(m.detail_power, 0.3f);
  for (Int i = 0; i < IMPORT_TEXTS; i++) EXPECT_EQ(m.texts[i].length(), 0) << i;
}

ImportAnimation FilledAnimation() {
  ImportAnimation a;
  a.fps = 29.97f;
  a.name = u"Walk";
  a.animation.flags = ANIM_LOOP;
  a.animation.length = 1.5f;
  return a;
}
void ExpectEmptyAnimation(const ImportAnimation &a) {
  EXPECT_EQ(a.fps, 0.0f);
  EXPECT_EQ(a.name.length(), 0);
  EXPECT_EQ(a.animation.flags, 0);
  EXPECT_EQ(a.animation.length, 0.0f);
  EXPECT_EQ(a.animation.bones.elms(), 0);
}
// The "ANIM" file of an animation without keys, bones or events.
ByteWriter &EmptyAnim(ByteWriter &w, Byte flags, Flt length) { return w.raw("ANIM", 4).byte(8).byte(flags).flt(length).raw("\0\0\0\0\0", 5); }
}  // namespace

TEST(ImportMaterialFile, DefaultsAndExactBytesWithTheNameFirst) {
  ImportMaterial d;
  EXPECT_EQ(d.cull, 1);
  EXPECT_EQ(d.flags, 0);
  EXPECT_EQ(d.technique, 0);
  EXPECT_EQ(d.color.w, 1.0f);
  EXPECT_EQ(d.ambient.x, 0.0f);
  EXPECT_EQ(d.specular.z, 0.0f);
  EXPECT_EQ(d.shader_extra, 0.0f);
  EXPECT_EQ(d.glow, 0.0f);
  EXPECT_EQ(d.normal, 1.0f);
  EXPECT_EQ(d.bump, 0.03f);
  EXPECT_EQ(d.texture_scale, 1.0f);
  EXPECT_EQ(d.detail_scale, 4.0f);
  EXPECT_EQ(d.detail_power, 0.3f);
  EXPECT_EQ(d.reflection, 0.2f);

  ImportMaterial m = FilledMaterial();
  ByteWriter w;
  w.byte(0).byte(7).byte(0x81).i32(-3).flts({0.5f, 0.25f, 2, 0.75f, 1, 2, 3, 0.2f, 0.7f, 0.5f});
  Ascii(w, "Rock");
  for (Int i = 0; i < IMPORT_NAME; i++) Ascii(w, (i < 10 ? "T" + std::to_string(i) : "T1" + std::to_string(i - 10)).c_str());
  bool ok = false;
  EXPECT_EQ(XNTest::Written([&](File &f) { return m.save(f); }, &ok), w.b);
  EXPECT_TRUE(ok);
  ByteWriter d_bytes;
  d_bytes.byte(0).byte(1).byte(0).i32(0).flts({1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
  for (Int i = 0; i < IMPORT_TEXTS; i++) d_bytes.byte(0);
  EXPECT_EQ(XNTest::Written([&](File &f) { return d.save(f); }), d_bytes.b);

  // Read back: the stored fields and texts in place; the eight unstored parameters are those the
  // receiving record held (a fresh record's defaults, or what another held before).
  for (Flt held : {1.0f, 6.5f}) {
    ImportMaterial r;
    r.normal = held;
    r.glow = held;
    File f(w.b.data(), Int(w.b.size()));
    ASSERT_TRUE(r.load(f));
    EXPECT_EQ(f.pos(), Long(w.b.size()));
    EXPECT_EQ(r.cull, 7);
    EXPECT_EQ(r.flags, 0x81);
    EXPECT_EQ(r.technique, -3);
    EXPECT_EQ(std::memcmp(&r.color, &m.color, sizeof(Vec4)), 0);
    EXPECT_EQ(std::memcmp(&r.ambient, &m.ambient, sizeof(Vec)), 0);
    EXPECT_EQ(std::memcmp(&r.specular, &m.specular, sizeof(Vec)), 0);
    EXPECT_EQ(r.normal, held);
    EXPECT_EQ(r.glow, held);
    EXPECT_EQ(r.bump, 0.03f);
    for (Int i = 0; i < IMPORT_TEXTS; i++) EXPECT_EQ(Chars(r.texts[i]), Chars(m.texts[i])) << i;
  }
  // A name beyond ASCII goes through the File string's 16-bit form and back.
  m.texts[IMPORT_NAME] = u"Kamie\u0144";
  Bytes wide = XNTest::Written([&](File &f) { return m.save(f); });
  ImportMaterial r;
  File f(wide.data(), Int(wide.size()));
  ASSERT_TRUE(r.load(f));
  EXPECT_EQ(Chars(r.texts[IMPORT_NAME]), u"Kamie\u0144");
}

TEST(ImportMaterialFile, BadInputsResetToDefaults) {
  Bytes good = XNTest::Written([&](File &f) { return FilledMaterial().save(f); });
  // Every cut of the file, an unknown version and an empty file: false and all defaults, also in
  // the eight fields the file form does not hold.
  for (size_t n = 0; n < good.size(); n++) {
    ImportMaterial r = FilledMaterial();
    File f(good.data(), Int(n));
    ASSERT_FALSE(r.load(f)) << n;
    ExpectDefaultMaterial(r);
  }
  Bytes v1 = good;
  v1[0] = 1;
  ImportMaterial r = FilledMaterial();
  File f(v1.data(), Int(v1.size()));
  EXPECT_FALSE(r.load(f));
  ExpectDefaultMaterial(r);

  // A write into a file that cannot take it is false.
  File small;
  small.writeMemBlock(20);
  EXPECT_FALSE(FilledMaterial().save(small));
}

TEST(ImportMaterialFile, TransferExchangesTextsCopyCopiesAndContainersMove) {
  ImportMaterial a = FilledMaterial(), b;
  b.texts[IMPORT_NAME] = u"Old";
  b.texts[3] = u"Three";
  b = static_cast<ImportMaterial &&>(a);
  EXPECT_EQ(b.cull, 7);
  EXPECT_EQ(b.normal, 0.5f);
  EXPECT_EQ(Chars(b.texts[IMPORT_NAME]), u"Rock");
  EXPECT_EQ(Chars(b.texts[3]), u"T3");
  EXPECT_EQ(Chars(a.texts[IMPORT_NAME]), u"Old");  // the source holds the former texts
  EXPECT_EQ(Chars(a.texts[3]), u"Three");
  EXPECT_EQ(a.texts[0].length(), 0);
  EXPECT_EQ(a.cull, 7);  // and keeps its numbers

  ImportMaterial c(b);
  EXPECT_EQ(Chars(c.texts[IMPORT_NAME]), u"Rock");
  EXPECT_EQ(Chars(b.texts[IMPORT_NAME]), u"Rock");
  b.reset();
  ExpectDefaultMaterial(b);
  EXPECT_EQ(Chars(c.texts[5]), u"T5");

  // The engine's containers relocate records as bytes: texts survive growth and removal.
  Memc<ImportMaterial> list;
  for (Int i = 0; i < 40; i++) list.New().texts[IMPORT_NAME] = Str(u"M") + Char(u'0' + i % 10);
  list.remove(0, true);
  list.remove(5);
  ASSERT_EQ(list.elms(), 38);
  EXPECT_EQ(Chars(list[0].texts[IMPORT_NAME]), u"M1");
  EXPECT_EQ(Chars(list[5].texts[IMPORT_NAME]), u"M9");  // the last moved into the hole
}

TEST(ImportAnimationFile, ExactBytesVersionZeroAndBadInputs) {
  ImportAnimation a = FilledAnimation();
  ByteWriter w;
  EmptyAnim(w.byte(1).flt(29.97f).byte(0x43).raw("Walk", 4), ANIM_LOOP, 1.5f);
  bool ok = false;
  EXPECT_EQ(XNTest::Written([&](File &f) { return a.save(f); }, &ok), w.b);
  EXPECT_TRUE(ok);

  ImportAnimation r;
  File f(w.b.data(), Int(w.b.size()));
  ASSERT_TRUE(r.load(f));
  EXPECT_EQ(r.fps, 29.97f);
  EXPECT_EQ(Chars(r.name), u"Walk");
  EXPECT_EQ(r.animation.flags, ANIM_LOOP);
  EXPECT_EQ(r.animation.length, 1.5f);

  // Version 0 has no rate: it reads as 0 whatever the record held.
  ByteWriter v0;
  EmptyAnim(v0.byte(0).byte(0x42).raw("Run", 3), ANIM_LINEAR, 2);
  File f0(v0.b.data(), Int(v0.b.size()));
  ASSERT_TRUE(r.load(f0));
  EXPECT_EQ(r.fps, 0.0f);
  EXPECT_EQ(Chars(r.name), u"Run");
  EXPECT_EQ(r.animation.flags, ANIM_LINEAR);

  // Every cut, an unknown version and a bad animation magic: false, all empty.
  EXPECT_EQ(XNTest::CutFilesAccepted(w.b, [&](File &c) {
              ImportAnimation x = FilledAnimation();
              Bool loaded = x.load(c);
              if (!loaded) ExpectEmptyAnimation(x);
              return loaded;
            }),
            0);
  Bytes v2 = w.b, bad_magic = w.b;
  v2[0] = 2;
  bad_magic[10] = 'X';  // the magic's first byte
  for (const Bytes &b : {v2, bad_magic}) {
    ImportAnimation x = FilledAnimation();
    File fb(b.data(), Int(b.size()));
    EXPECT_FALSE(x.load(fb));
    ExpectEmptyAnimation(x);
  }

  // A write the file cannot take all of fails the save.
  File small;
  small.writeMemBlock(Int(w.b.size()) - 1);
  EXPECT_FALSE(a.save(small));
}
