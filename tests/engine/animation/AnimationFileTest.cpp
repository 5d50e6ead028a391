// The "ANIM" file: version 8 written and read back byte for byte, the older versions from
// hand-made bytes, bad files, the bone lookups, the text form, saving and loading by name and the
// "Animation" cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "animation/AnimationCache.h"
#include "application/Application.h"
#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "file/TextNode.h"
#include "services/Language.h"
#include "support/BuiltData.h"
#include "support/ByteWriter.h"
#include "support/ExactText.h"
#include "support/SafeSave.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::ByteWriter;
using XNTest::Bytes;
using XNTest::Chars;

namespace {
// Saves into memory and returns the bytes, so that tests can compare whole animations by comparing
// what they store, as well as against hand-made files.
Bytes AnimationBytes(const Animation &a) {
  return XNTest::Written([&](File &f) { return a.save(f); });
}
// Reads straight from the bytes of b, which must stay alive until load returns. The result is
// load's own, so callers can expect failure as well as success.
bool LoadAnimation(Animation &a, const Bytes &b) {
  File f(b.data(), Int(b.size()));
  return a.load(f);
}

// An animation with every stored field set to something of its own.
Animation FullAnimation() {
  // Also serves as the target of many loads below: as its fields start out filled, anything a load
  // fails to replace or clear shows up in the checks that follow.
  Animation a;
  a.flags = ANIM_LOOP | ANIM_LINEAR;
  a.length = 2.5f;
  a.keys.poss.setNum(1);
  a.keys.poss[0] = {0.5f, Vec(1, 2, 3)};
  // The index of -2 is there to show that the sign survives the single byte it is stored in.
  AnimBone &hip = a.getBone("Hip", BONE_SPINE, -2, 3);
  hip.keys.orns.setNum(2);
  hip.keys.orns[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  hip.keys.orns[1] = {1, Orient(Vec(1, 0, 0), Vec(0, 1, 0))};
  hip.keys.scales.setNum(1);
  hip.keys.scales[0] = {2, Vec(-0.5f, 0, 0.25f)};
  // A bone without keys or a type, so the file also holds a bone whose type bytes and key counts
  // are all 0.
  a.getBone("Head");
  a.events.setNum(2);
  a.events[0].set("Step", 0.25f);
  a.events[1].set("Land", 2);
  return a;
}

// Neither count can be negative, so a sum of 0 means that there are no bones and no events.
void ExpectEmpty(const Animation &a) {
  EXPECT_EQ(a.bones.elms() + a.events.elms(), 0);
  EXPECT_TRUE(a.keys.empty());
  EXPECT_EQ(a.flags, 0);
  EXPECT_EQ(a.length, 0.0f);
}

// Legacy key records: time, value, then unused bytes up to 52 (orientations) or 28 bytes.
ByteWriter &LegacyOrn(ByteWriter &w, Flt time, const Orient &o) {
  // 4 bytes of time, 24 of vectors and 24 of filler make the 52. The filler is not 0, so a reader
  // that steps by the wrong size picks up visibly wrong values.
  return w.flt(time).flts({o.dir.x, o.dir.y, o.dir.z, o.perp.x, o.perp.y, o.perp.z}).raw(std::string(24, '\x77').data(), 24);
}
// 4 bytes of time, 12 of vector and 12 of filler make the 28.
ByteWriter &LegacyVec(ByteWriter &w, Flt time, const Vec &v) { return w.flt(time).flts({v.x, v.y, v.z}).raw(std::string(12, '\x77').data(), 12); }
// Stands for a list of 36-byte records that the loader has to step over: a count of 2 writes 72
// bytes. The count itself must already have been written by the caller.
ByteWriter &Skipped(ByteWriter &w, Int count) {
  std::string junk(size_t(count) * 36, '\x55');
  return w.raw(junk.data(), junk.size());
}
// Writes the values as they lie in memory, 2 bytes each, in the byte order of the machine running
// the test.
ByteWriter &U16(ByteWriter &w, std::initializer_list<UShort> values) {
  for (UShort v : values) w.raw(&v, 2);
  return w;
}
// Pads a short name with zeros and cuts a long one. A name of exactly size characters fills the
// field and leaves no terminator, which some tests below rely on.
ByteWriter &NameField(ByteWriter &w, const std::string &name, size_t size) {
  std::string field = name;
  field.resize(size, '\0');
  return w.raw(field.data(), size);
}
const Orient Turned(Vec(1, 0, 0), Vec(0, 1, 0));
}  // namespace

TEST(AnimationFile, EmptyAnimationIsFifteenBytes) {
  Animation a;
  // 4 bytes of magic, 1 of version, 1 of flags and 4 of length, then five counts of 0: the root's
  // orientations, positions and scales, the bones and the events.
  EXPECT_EQ(AnimationBytes(a), ByteWriter().magic("ANIM").byte(8).byte(0).flt(0).raw("\0\0\0\0\0", 5).b);
  a.flags = ANIM_LOOP;
  a.length = 1.5f;
  Bytes b = AnimationBytes(a);
  ASSERT_EQ(b.size(), 15u);
  Animation back = FullAnimation();
  ASSERT_TRUE(LoadAnimation(back, b));
  EXPECT_EQ(back.flags, ANIM_LOOP);
  EXPECT_EQ(back.length, 1.5f);
  EXPECT_EQ(back.bones.elms() + back.events.elms(), 0);
}

TEST(AnimationFile, Version8RoundTripsByteForByte) {
  Animation a = FullAnimation();
  ByteWriter w;
  w.magic("ANIM").byte(8).byte(3).flt(2.5f);
  w.byte(0).byte(1).flts({0.5f, 1, 2, 3}).byte(0);  // root: a position
  // The byte before a name is 0x40 plus the length less one: 0x42 for the three characters of
  // "Hip", 0x43 for "Head". The type index -2 is stored as 0xFE.
  w.byte(2).byte(0x42).raw("Hip", 3).byte(BONE_SPINE).byte(0xFE).byte(3);
  // Two orientation keys of seven floats (time, dir, perp), no positions, then one scale key of
  // four floats. Each count stands directly before its own list.
  w.byte(2).flts({0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0}).byte(0).byte(1).flts({2, -0.5f, 0, 0.25f});
  // The first three zeros are the type bytes, the next three the key counts.
  w.byte(0x43).raw("Head", 4).raw("\0\0\0", 3).raw("\0\0\0", 3);
  w.byte(2);
  NameField(w, "Step", 32).flt(0.25f);
  NameField(w, "Land", 32).flt(2);
  Bytes saved = AnimationBytes(a);
  EXPECT_EQ(saved, w.b);

  Animation back;
  ASSERT_TRUE(LoadAnimation(back, saved));
  EXPECT_EQ(AnimationBytes(back), saved);
  ASSERT_EQ(back.bones.elms(), 2);
  EXPECT_EQ(back.bones[0].type, BONE_SPINE);
  EXPECT_EQ(back.bones[0].typeIndex, -2);
  EXPECT_EQ(back.bones[0].typeSub, 3);
  EXPECT_EQ(back.bones[0].keys.orns[1].orn, Turned);
  EXPECT_EQ(back.bones[0].keys.scales[0].scale, Vec(-0.5f, 0, 0.25f));
  EXPECT_EQ(std::string(back.events[1].name), "Land");

  // Copies are whole and separate.
  Animation copy = back;
  // If the copy shared its key array with the source, this write would show up in back as well.
  copy.bones[0].keys.orns[0].time = 9;
  EXPECT_EQ(back.bones[0].keys.orns[0].time, 0.0f);
  EXPECT_EQ(AnimationBytes(Animation(back)), saved);
}

TEST(AnimationFile, LongNamesKeepTheirFirst31Characters) {
  std::string forty(40, 'n');
  // All 40 characters are in the file, so the loader must consume all of them even though it keeps
  // 31; otherwise the type bytes and counts after the name would be read from the wrong place.
  Bytes b = ByteWriter().magic("ANIM").byte(8).byte(0).flt(1).raw("\0\0\0", 3).byte(1).byte(0x40 | 39).raw(forty.data(), 40).raw("\0\0\0\0\0\0", 6).byte(0).b;
  Animation a;
  ASSERT_TRUE(LoadAnimation(a, b));
  EXPECT_EQ(std::string(a.bones[0].name), std::string(31, 'n'));
  // 32-byte names of versions 3-5 and event names without a terminator end in their last byte.
  ByteWriter v3;
  U16(v3.magic("ANIM").byte(3), {1, 1}).byte(0).byte(0).flt(1);
  U16(v3, {0, 0, 0});                                  // root keys
  // The name fills all 32 bytes, so the last character has to give way to the terminator.
  U16(NameField(v3, std::string(32, 'b'), 32), {0, 0, 0});  // the bone
  NameField(v3, std::string(32, 'e'), 32).flt(0.5f);         // the event
  ASSERT_TRUE(LoadAnimation(a, v3.b));
  EXPECT_EQ(std::string(a.bones[0].name), std::string(31, 'b'));
  EXPECT_EQ(std::string(a.events[0].name), std::string(31, 'e'));
  EXPECT_EQ(a.events[0].time, 0.5f);
}

TEST(AnimationFile, OlderVersionsConvertTheirKeys) {
  struct Case {
    const char *what;
    Bytes bytes;
  };
  // Version 0: a byte, counts, flags, length; per bone an orientation count, a 16-byte name and
  // 52-byte orientation keys; events of 16-byte names and times.
  ByteWriter v0;
  // After the version come the unused byte, the bone and event counts, the flags, another byte and
  // the length. The 0x99 lies right behind the flags, so reading the two together would break the
  // flags check below.
  U16(v0.magic("ANIM").byte(0).byte(0), {1, 1}).byte(ANIM_LOOP).byte(0x99).flt(2);
  // Nested calls write from the inside out: count, name, key. The name has exactly 16 characters
  // and no terminator in its field, and all 16 must survive.
  LegacyOrn(NameField(U16(v0, {1}), "SixteenCharsLong", 16), 0.5f, Turned);
  NameField(v0, "Hit", 16).flt(1);
  // Version 1 adds positions; version 2 a skipped list between them.
  ByteWriter v1;
  U16(v1.magic("ANIM").byte(1).byte(0), {1, 0}).byte(0).byte(0).flt(2);
  LegacyVec(LegacyOrn(NameField(U16(v1, {1, 1}), "Arm", 16), 0.5f, Turned), 1, Vec(4, 5, 6));
  ByteWriter v2;
  U16(v2.magic("ANIM").byte(2), {1, 0}).byte(0).byte(0).flt(2);
  // The counts are orientations, skipped records and positions. The 2 x 36 = 72 skipped bytes lie
  // between the other two lists, so a wrong record size would spoil the position.
  LegacyVec(Skipped(LegacyOrn(NameField(U16(v2, {1, 2, 1}), "Arm", 16), 0.5f, Turned), 2), 1, Vec(4, 5, 6));
  // Version 4: root keys, uniform scale keys of 12 bytes.
  ByteWriter v4;
  U16(v4.magic("ANIM").byte(4), {1, 0}).byte(0).byte(0).flt(2);
  U16(v4, {0, 0, 0, 0});
  // From version 3 on the name comes before the counts; in versions 0 to 2 it comes after them.
  // The counts are orientations, skipped records, positions and scales.
  U16(NameField(v4, "Arm", 32), {1, 1, 1, 1});
  // The scale key is a time of 1.5, one factor of 0.5 and 4 unused bytes. The loader must spread
  // the factor over all three axes, giving (0.5, 0.5, 0.5).
  LegacyVec(Skipped(LegacyOrn(v4, 0.5f, Turned), 1), 1, Vec(4, 5, 6)).flts({1.5f, 0.5f}).raw("\x77\x77\x77\x77", 4);
  // Version 5: a second skipped list after the scale keys.
  ByteWriter v5;
  U16(v5.magic("ANIM").byte(5), {1, 0}).byte(0).byte(0).flt(2);
  U16(v5, {0, 0, 0, 0, 0});
  U16(NameField(v5, "Arm", 32), {1, 1, 1, 1, 3});
  LegacyVec(LegacyVec(Skipped(LegacyOrn(v5, 0.5f, Turned), 1), 1, Vec(4, 5, 6)), 1.5f, Vec(0.5f, 0.5f, 0.5f));
  // Matches the fifth count of 3 above: 108 bytes that end the file, as it has no events.
  Skipped(v5, 3);
  // Version 6: var-uint counts and a File-string name; version 7 adds the type bytes.
  ByteWriter v6, v7;
  // Both versions share one layout apart from the type bytes, so a single loop builds the two
  // files.
  for (ByteWriter *w : {&v6, &v7}) {
    bool types = w == &v7;
    w->magic("ANIM").byte(types ? 7 : 6).byte(0).flt(2);
    w->byte(0).byte(0).byte(0).byte(0).byte(0);  // root keys
    w->byte(1).byte(0x42).raw("Arm", 3);
    if (types) w->byte(BONE_UPPER_ARM).byte(1).byte(0);
    // The byte written after a list is the count of the next one. From here on these are the first
    // skipped list, positions, scales, the second skipped list and finally the events.
    LegacyOrn(w->byte(1), 0.5f, Turned).byte(1);
    LegacyVec(Skipped(*w, 1).byte(1), 1, Vec(4, 5, 6)).byte(1);
    LegacyVec(*w, 1.5f, Vec(0.5f, 0.5f, 0.5f)).byte(2);
    Skipped(*w, 2).byte(0);
  }
  for (const Case &c : {Case{"v1", v1.b}, Case{"v2", v2.b}, Case{"v4", v4.b}, Case{"v5", v5.b}, Case{"v6", v6.b}, Case{"v7", v7.b}}) {
    SCOPED_TRACE(c.what);
    Animation a = FullAnimation();
    ASSERT_TRUE(LoadAnimation(a, c.bytes));
    EXPECT_EQ(a.length, 2.0f);
    EXPECT_TRUE(a.keys.empty());
    EXPECT_EQ(a.events.elms(), 0);
    ASSERT_EQ(a.bones.elms(), 1);
    const AnimBone &b = a.bones[0];
    EXPECT_EQ(std::string(b.name), "Arm");
    // Byte 4 follows the four magic characters and is the version. Only version 7 of those in this
    // loop stores a type.
    EXPECT_EQ(b.type, c.bytes[4] == 7 ? BONE_UPPER_ARM : BONE_UNKNOWN);
    ASSERT_EQ(b.keys.orns.elms(), 1);
    EXPECT_EQ(b.keys.orns[0].time, 0.5f);
    EXPECT_EQ(b.keys.orns[0].orn, Turned);
    ASSERT_EQ(b.keys.poss.elms(), 1);
    EXPECT_EQ(b.keys.poss[0].pos, Vec(4, 5, 6));
    bool scaled = c.bytes[4] >= 4;
    ASSERT_EQ(b.keys.scales.elms(), scaled ? 1 : 0);
    if (scaled) {
      EXPECT_EQ(b.keys.scales[0].scale, Vec(0.5f, 0.5f, 0.5f));
    }
  }
  // Version 0 is checked apart from the loop because it has an event and no positions.
  Animation a;
  ASSERT_TRUE(LoadAnimation(a, v0.b));
  EXPECT_EQ(a.flags, ANIM_LOOP);
  EXPECT_EQ(std::string(a.bones[0].name), "SixteenCharsLong");
  EXPECT_EQ(a.bones[0].keys.orns[0].orn, Turned);
  EXPECT_EQ(a.bones[0].keys.poss.elms(), 0);
  EXPECT_EQ(std::string(a.events[0].name), "Hit");
  EXPECT_EQ(a.events[0].time, 1.0f);
}

TEST(AnimationFile, BadFilesFailEmpty) {
  const Bytes v8 = AnimationBytes(FullAnimation());
  Bytes version9 = v8, magic = v8;
  version9[4] = 9;
  magic[0] = 'X';
  // Counts the bytes cannot hold fail before anything is allocated.
  ByteWriter huge_bones, huge_keys, huge_events, huge_old;
  huge_bones.magic("ANIM").byte(8).byte(0).flt(1).raw("\0\0\0", 3).varuint(0x7FFFFFFF);
  // As a signed 32-bit number this count would be -1, so a check made after such a conversion
  // could let it through.
  huge_keys.magic("ANIM").byte(8).byte(0).flt(1).varuint(0xFFFFFFFF);
  // The four zeros are the root's three key counts and the bone count. At 36 bytes an event,
  // 0x10000000 events need more bytes than 32 bits can express.
  huge_events.magic("ANIM").byte(8).byte(0).flt(1).raw("\0\0\0\0", 4).varuint(0x10000000);
  U16(huge_old.magic("ANIM").byte(3), {0xFFFF, 0xFFFF}).byte(0).byte(0).flt(1);
  for (const Bytes &bad : {version9, magic, huge_bones.b, huge_keys.b, huge_events.b, huge_old.b}) {
    Animation a = FullAnimation();
    EXPECT_FALSE(LoadAnimation(a, bad));
    ExpectEmpty(a);
  }
  // Every file cut short, also inside a key array.
  for (size_t n = 0; n < v8.size(); n++) {
    Animation a = FullAnimation();
    EXPECT_FALSE(LoadAnimation(a, Bytes(v8.begin(), v8.begin() + Long(n)))) << n;
    ExpectEmpty(a);
  }
}

TEST(Animation, FindBoneByNameThenClassification) {
  Animation a;
  a.getBone("root");
  a.bones.New().set("x", BONE_HAND, 1, 0);
  a.bones.New().set("arm", BONE_HAND, 1, 0);
  // Added with New because getBone would find "arm", which differs only in case, and return it
  // instead of making a second bone.
  a.bones.New().set("ARM");
  a.bones.New().set("y", BONE_FOOT);
  a.bones.New().set("z", BONE_HAND, 1, 0);
  struct Case {
    Int found, expected;
  } cases[] = {
      {a.findBoneI("arm"), 3},                     // two carry the name: the later one
      {a.findBoneI("none", BONE_HAND, 1, 0), 1},   // bones 1, 2 and 5 share the triple: the lowest
      {a.findBoneI("none", BONE_HAND, 1, 1), -1},  // the sub differs
      {a.findBoneI("none"), -1},                   // type 0 and an unknown name
      {a.findBoneI("arm", BONE_FOOT), 3},          // the name wins
      {a.findBoneI("none", BONE_FOOT), 4},
  };
  for (Int i = 0; i < Int(std::size(cases)); i++) EXPECT_EQ(cases[i].found, cases[i].expected) << i;
  EXPECT_EQ(a.findBone("root"), &a.bones[0]);
  EXPECT_EQ(&a.getBone("Y"), &a.bones[4]);
  // The temporary string is gone after this statement, so the name check below also shows that the
  // bone holds its own copy.
  AnimBone &added = a.getBone(std::string(40, 'q').c_str(), BONE_HEAD, -1, 2);
  // Six bones from above plus this one: the lookup of "Y" found "y" and added nothing.
  EXPECT_EQ(a.bones.elms(), 7);
  EXPECT_EQ(std::string(added.name), std::string(31, 'q'));
  EXPECT_EQ(added.typeIndex, -1);
  a.linear(true);
  a.loop(true);
  a.linear(false);
  EXPECT_EQ(a.flags, ANIM_LOOP);
  a.del();
  ExpectEmpty(a);
}

TEST(Animation, TextForm) {
  Memc<TextNode> nodes;
  Animation a;
  a.length = 1.5f;
  a.save(nodes);
  // Without bones or events their nodes are left out, while "Keys" is written even when it is
  // empty.
  ASSERT_EQ(nodes.elms(), 4);
  const char16_t *names[] = {u"Linear", u"Loop", u"Length", u"Keys"};
  const char16_t *values[] = {u"0", u"0", u"1.5", u""};
  for (Int i = 0; i < 4; i++) {
    EXPECT_EQ(Chars(nodes[i].name), names[i]);
    EXPECT_EQ(Chars(nodes[i].value), values[i]);
  }
  EXPECT_EQ(nodes[3].nodes.elms(), 0);

  nodes.clear();
  FullAnimation().save(nodes);
  // "Bones" and "Events" now come in between, which moves "Keys" from index 3 to 5.
  ASSERT_EQ(nodes.elms(), 6);
  EXPECT_EQ(Chars(nodes[0].value), u"1");
  const TextNode &bones = nodes[3], &events = nodes[4], &root = nodes[5];
  EXPECT_EQ(Chars(bones.name), u"Bones");
  ASSERT_EQ(bones.nodes.elms(), 2);
  const TextNode &hip = bones.nodes[0];
  EXPECT_EQ(Chars(hip.name), u"Hip");
  ASSERT_EQ(hip.nodes.elms(), 2);  // orientations and scales
  EXPECT_EQ(Chars(hip.nodes[0].name), u"Orientations");
  const TextNode &key = hip.nodes[0].nodes[1];
  EXPECT_EQ(key.name.length(), 0);
  ASSERT_EQ(key.nodes.elms(), 3);
  EXPECT_EQ(Chars(key.nodes[0].name), u"time");
  EXPECT_EQ(Chars(key.nodes[0].value), u"1");
  EXPECT_EQ(Chars(key.nodes[1].name), u"orn.dir");
  EXPECT_EQ(Chars(key.nodes[1].value), u"1, 0, 0");
  EXPECT_EQ(Chars(key.nodes[2].name), u"orn.perp");
  EXPECT_EQ(Chars(hip.nodes[1].nodes[0].nodes[1].name), u"scale");
  EXPECT_EQ(Chars(hip.nodes[1].nodes[0].nodes[1].value), u"-0.5, 0, 0.25");
  EXPECT_EQ(bones.nodes[1].nodes.elms(), 0);
  EXPECT_EQ(Chars(events.nodes[0].name), u"Step");
  EXPECT_EQ(Chars(events.nodes[0].nodes[0].name), u"Time");
  EXPECT_EQ(Chars(events.nodes[0].nodes[0].value), u"0.25");
  EXPECT_EQ(Chars(root.name), u"Keys");
  ASSERT_EQ(root.nodes.elms(), 1);
  EXPECT_EQ(Chars(root.nodes[0].name), u"Positions");
  EXPECT_EQ(Chars(root.nodes[0].nodes[0].nodes[1].name), u"pos");
  EXPECT_EQ(Chars(root.nodes[0].nodes[0].nodes[1].value), u"1, 2, 3");
}

TEST(AnimationFile, SavesByNameThroughASiblingAndLoadsThroughTheCache) {
  Animation a = FullAnimation();
  XNTest::ExpectSafeSave("Animation::save", [&](const Str &name) { return a.save(name); });
  XNTest::TempFolder folder;
  ASSERT_TRUE(a.save(XNTest::Name(folder / "walk.anim")));
  Animation back;
  ASSERT_TRUE(back.load(XNTest::Name(folder / "walk.anim")));
  EXPECT_EQ(AnimationBytes(back), AnimationBytes(a));
  // Filled again so that the failed load has something to clear.
  back = FullAnimation();
  EXPECT_FALSE(back.load(XNTest::Name(folder / "missing.anim")));
  ExpectEmpty(back);

  EXPECT_EQ(GlobalCacheObject(CACHE_ANIMATION), &Animations);
  XNTest::BuiltData data(folder.path);
  Animation *cached = Animations.get(u"walk.anim");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(Animations.get(u"WALK.anim"), cached);
  EXPECT_EQ(AnimationBytes(*cached), AnimationBytes(a));
  EXPECT_EQ(Animations.get(u"missing.anim"), nullptr);
  // The cache is global and would otherwise carry this folder's animation into later tests.
  Animations.del();
}

TEST(AnimationFileDeathTest, LoadOrFailStopsInEnglishAndPolish) {
  EXPECT_EXIT(Animation().loadOrFail(u"missing.anim"), testing::ExitedWithCode(255), XNTest::ExactLine("Can't load Animation \"missing.anim\""));
  // The statement runs in a child process, so the change of language does not reach the other
  // tests.
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        Animation().loadOrFail(u"missing.anim");
      },
      testing::ExitedWithCode(255), XNTest::ExactLine("Nie można wczytać Animacji \"missing.anim\""));
}
