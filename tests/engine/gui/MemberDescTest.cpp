// Member descriptions as one table over types and sizes: their texts, the reads as other types,
// the writes, the comparisons and the marks of check and sub-menu columns.
#include "gui/MemberDesc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "gui/GuiSkin.h"
#include "gui/ListColumn.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "input/KeyShortcut.h"
#include "math/Color.h"
#include "math/Half.h"
#include "math/HalfConvert.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// Checks how a member description (type, byte offset and size) reads, writes and compares one
// field of a plain record. RecordMember builds a description from a field of DescRecord,
// FilledRecord supplies a record with known values, and the tests run the description against it,
// mostly through tables whose row names appear in failure messages. Reads take the record by
// address, so one description serves different records, and comparisons take two. The fields start
// at zero or null, so a test that begins with a fresh DescRecord sees only what it wrote itself.
struct DescRecord {
  Char chars[8] = {};
  CChar *chars_ptr = nullptr;
  Char8 chars8[4] = {};
  CChar8 *chars8_ptr = nullptr;
  Str str;
  Str8 str8;
  Bool b = false;
  SByte i1 = 0;
  Short i2 = 0;
  Int i4 = 0;
  Long i8 = 0;
  Byte u1 = 0;
  UShort u2 = 0;
  UInt u4 = 0;
  ULong u8 = 0;
  Flt f = 0;
  Dbl d = 0;
  Ptr p = nullptr;
  Vec2 v2{0, 0};
  VecD2 vd2{0, 0};
  Vec v3{0, 0, 0};
  Vec4 v4{0, 0, 0, 0};
  VecH h3{};
  VecI2 vi2{0, 0};
  VecB vb{0, 0, 0};
  VecI vi{0, 0, 0};
  VecB4 vb4{0, 0, 0, 0};
  VecI4 vi4{0, 0, 0, 0};
  VecB col3{0, 0, 0};
  Color col4{0, 0, 0, 0};
  Vec colv{0, 0, 0};
  VecD4 cold4{0, 0, 0, 0};
  UID uid{};
  DateTime date;
  KeyShortcut key;
  Bool check = false;
  Ptr submenu = nullptr;
  Image *image_ptr = nullptr;
};

// T is deduced from the member pointer, so the size follows the field: an inline array gives its
// whole byte size, a pointer field only the size of the pointer. Tests that need an unsupported
// size overwrite md.size afterwards.
template <typename T> MemberDesc RecordMember(Int type, T DescRecord::*member) {
  MemberDesc md;
  md.set(type, MemberOffset(member), Int(sizeof(T)));
  return md;
}

// INT_MAX stands for the type's default number of digits, so callers that leave out the precision
// test the default form.
std::string TextOfMember(const MemberDesc &md, const DescRecord &r, Int precision = INT_MAX) {
  return XNTest::Narrow(md.asText(&r, precision));
}

// A record whose members all hold something.
DescRecord FilledRecord() {
  // The record starts zeroed, so bytes that the copies below do not reach stay 0.
  DescRecord r;
  const Char chars[] = u"abc";
  // sizeof counts the terminator, so four Chars are copied into the room of eight.
  std::memcpy(r.chars, chars, sizeof(chars));
  r.chars_ptr = u"ptr16";
  // All four places are taken, so a reader has to stop at the member's size instead of looking for
  // a zero.
  std::memcpy(r.chars8, "full", 4);  // no room for a terminator
  r.chars8_ptr = "ptr8";
  r.str = u"str";
  r.str8 = "str8";
  r.b = true;
  // Each value from i2 on is too large for the next smaller size, so a read of the wrong width
  // shows. The low 32 bits of i8 are 5, which tells a cut read from a full one.
  r.i1 = -5, r.i2 = -300, r.i4 = -70000, r.i8 = 0x100000005ll;
  // Each value lies above the signed maximum of its size, such as 200 over 127, so a signed read
  // would come out negative.
  r.u1 = 200, r.u2 = 60000, r.u4 = 4000000000u, r.u8 = ~0ull;
  r.f = 1.25f, r.d = -2.5;
  // The address needs more than 32 bits, so text or numbers made from only its low half can be
  // told apart.
  r.p = reinterpret_cast<Ptr>(0x123456789Aull);
  r.v2 = Vec2(1.5f, -2), r.vd2 = VecD2(0.25, 3);
  r.v3 = Vec(1, 2, 3), r.v4 = Vec4(0.5f, 0.25f, 1, 0);
  r.h3 = VecH{F16From32(1), F16From32(2), F16From32(3)};
  r.vi2 = VecI2(-1, 7), r.vb = VecB(1, 2, 3), r.vi = VecI(4, -5, 6);
  r.vb4 = VecB4(255, 0, 51, 102), r.vi4 = VecI4(1, 2, 3, 4);
  r.col3 = VecB(255, 0, 51), r.col4 = Color(10, 20, 30, 40), r.colv = Vec(0.5f, 0.25f, 1);
  r.cold4 = VecD4(0.1, 0.2, 0.3, 0.4);
  r.uid.fromHex(u"0123456789ABCDEF0011223344556677");
  r.date.fromText(u"2015-03-07 09:05:02");
  r.key.flags = 0x01, r.key.kind = KEY_SHORTCUT_CHAR, r.key.key = 'S';
  r.check = true;
  return r;
}

// One row: the name for failure messages, the description, and the expected text, which is empty
// where the type or size has no text form.
struct TextCase {
  const char *name;
  MemberDesc md;
  std::string text;
};
}  // namespace

// Every type's text form, at the sizes it accepts; other sizes give nothing.
TEST(MemberDesc, TextOfEveryTypeAndSize) {
  const DescRecord r = FilledRecord();
  // RecordMember always takes the size from the field, so the sizes that must be refused are set
  // by hand: 3 bytes for an integer, 2 for a real and 4 for a pointer.
  MemberDesc bad_size = RecordMember(DATA_INT, &DescRecord::i4);
  bad_size.size = 3;
  MemberDesc real_short = RecordMember(DATA_REAL, &DescRecord::f);
  real_short.size = 2;
  MemberDesc ptr4 = RecordMember(DATA_PTR, &DescRecord::p);
  ptr4.size = 4;
  // Floating-point rows show the default digits, 3 for Flt components and 9 for Dbl ones, and the
  // size alone chooses between them. The key row takes its expected text from the shortcut itself,
  // so it checks that the text is passed through, not how it is spelled.
  const TextCase cases[] = {
      {"none", RecordMember(DATA_NONE, &DescRecord::i4), ""},
      {"chars", RecordMember(DATA_CHAR, &DescRecord::chars), "abc"},
      {"chars ptr", RecordMember(DATA_CHAR_PTR, &DescRecord::chars_ptr), "ptr16"},
      {"chars8 without terminator", RecordMember(DATA_CHAR8, &DescRecord::chars8), "full"},
      {"chars8 ptr", RecordMember(DATA_CHAR8_PTR, &DescRecord::chars8_ptr), "ptr8"},
      {"str", RecordMember(DATA_STR, &DescRecord::str), "str"},
      {"str8", RecordMember(DATA_STR8, &DescRecord::str8), "str8"},
      {"bool", RecordMember(DATA_BOOL, &DescRecord::b), "1"},
      {"int1", RecordMember(DATA_INT, &DescRecord::i1), "-5"},
      {"int2", RecordMember(DATA_INT, &DescRecord::i2), "-300"},
      {"int4", RecordMember(DATA_INT, &DescRecord::i4), "-70000"},
      {"int8", RecordMember(DATA_INT, &DescRecord::i8), "4294967301"},
      {"uint1", RecordMember(DATA_UINT, &DescRecord::u1), "200"},
      {"uint2", RecordMember(DATA_UINT, &DescRecord::u2), "60000"},
      {"uint4", RecordMember(DATA_UINT, &DescRecord::u4), "4000000000"},
      {"uint8", RecordMember(DATA_UINT, &DescRecord::u8), "18446744073709551615"},
      {"int of 3 bytes", bad_size, ""},
      {"flt", RecordMember(DATA_REAL, &DescRecord::f), "1.250"},
      {"dbl", RecordMember(DATA_REAL, &DescRecord::d), "-2.500000000"},
      {"real of 2 bytes", real_short, ""},
      {"ptr", RecordMember(DATA_PTR, &DescRecord::p), "0x000000123456789A"},
      {"ptr of 4 bytes", ptr4, ""},
      {"vec2", RecordMember(DATA_VEC2, &DescRecord::v2), "1.500, -2.000"},
      {"vecd2", RecordMember(DATA_VEC2, &DescRecord::vd2), "0.250000000, 3.000000000"},
      {"vec", RecordMember(DATA_VEC, &DescRecord::v3), "1.000, 2.000, 3.000"},
      {"vec4", RecordMember(DATA_VEC4, &DescRecord::v4), "0.500, 0.250, 1.000, 0.000"},
      {"half vec only compares", RecordMember(DATA_VEC, &DescRecord::h3), ""},
      {"veci2", RecordMember(DATA_VECI2, &DescRecord::vi2), "-1, 7"},
      {"vecb", RecordMember(DATA_VECI, &DescRecord::vb), "1, 2, 3"},
      {"veci", RecordMember(DATA_VECI, &DescRecord::vi), "4, -5, 6"},
      {"vecb4", RecordMember(DATA_VECI4, &DescRecord::vb4), "255, 0, 51, 102"},
      {"veci4", RecordMember(DATA_VECI4, &DescRecord::vi4), "1, 2, 3, 4"},
      {"colour bytes", RecordMember(DATA_COLOR, &DescRecord::col3), "255, 0, 51"},
      {"colour", RecordMember(DATA_COLOR, &DescRecord::col4), "10, 20, 30, 40"},
      {"colour vec", RecordMember(DATA_COLOR, &DescRecord::colv), "0.500, 0.250, 1.000"},
      {"colour vecd4", RecordMember(DATA_COLOR, &DescRecord::cold4), "0.100000000, 0.200000000, 0.300000000, 0.400000000"},
      {"image ptr outside the cache", RecordMember(DATA_IMAGE_PTR, &DescRecord::image_ptr), ""},
      {"date", RecordMember(DATA_DATE_TIME, &DescRecord::date), "2015-03-07 09:05:02"},
      {"uid", RecordMember(DATA_UID, &DescRecord::uid), "0123456789ABCDEF0011223344556677"},
      {"key", RecordMember(DATA_KEY_SHORTCUT, &DescRecord::key), XNTest::Narrow(r.key.asText())},
      {"check", RecordMember(DATA_CHECK, &DescRecord::check), ""},
      {"submenu", RecordMember(DATA_SUBMENU, &DescRecord::submenu), ""},
  };
  for (const TextCase &c : cases) EXPECT_EQ(TextOfMember(c.md, r), c.text) << c.name;
  // 1.25 is exact in binary and so a true tie at one digit. The expected 1.3 shows it rounded away
  // from zero, where rounding to even would give 1.2.
  EXPECT_EQ(TextOfMember(RecordMember(DATA_REAL, &DescRecord::f), r, 1), "1.3") << "a precision is passed on";
  EXPECT_EQ(TextOfMember(RecordMember(DATA_REAL, &DescRecord::d), r, 2), "-2.50");
  EXPECT_EQ(XNTest::Narrow(RecordMember(DATA_STR, &DescRecord::str).asText(nullptr)), "") << "a null record";
  // The default precision is 3 digits for a Flt and 9 for a Dbl, also for INT_MAX.
  DescRecord third;
  // A third has no finite expansion, so the text shows exactly how many digits the default asks
  // for.
  third.f = 1.0f / 3, third.d = 1.0 / 3;
  EXPECT_EQ(TextOfMember(RecordMember(DATA_REAL, &DescRecord::f), third, INT_MAX), "0.333");
  EXPECT_EQ(TextOfMember(RecordMember(DATA_REAL, &DescRecord::d), third, INT_MAX), "0.333333333");
  third.d = NAN;
  EXPECT_EQ(TextOfMember(RecordMember(DATA_REAL, &DescRecord::d), third), "NaN");
}

// The same members read as Bool, Int, index, Flt and Vec2.
TEST(MemberDesc, ReadsAsOtherTypes) {
  DescRecord r = FilledRecord();
  // One member with the result expected from each read. The field f serves both asFlt and asDbl,
  // the latter narrowed to Flt before it is compared.
  struct Case {
    const char *name;
    MemberDesc md;
    Bool b;
    Int i;
    Flt f;
    Vec2 v2;
  };
  // Integer reads of reals round half away from zero: -2.5 gives -3 and 1.5 gives 2. For i8, asInt
  // keeps the low 32 bits, 5, while asFlt converts the whole value. Colour bytes stay raw as Int,
  // 255, but are scaled as Flt, 255 / 255 = 1. A pointer gives its low half as Int and 1 as Flt. A
  // UID gives its last eight hex digits first, 44556677, and the eight before them, 00112233, as
  // y.
  const Case cases[] = {
      {"str", RecordMember(DATA_STR, &DescRecord::str), true, 0, 0, Vec2(0, 0)},
      {"bool", RecordMember(DATA_BOOL, &DescRecord::b), true, 1, 1, Vec2(1, 1)},
      {"int1", RecordMember(DATA_INT, &DescRecord::i1), true, -5, -5, Vec2(-5, -5)},
      {"int8 cut to 32 bits", RecordMember(DATA_INT, &DescRecord::i8), true, 5, 4294967301.0f, Vec2(4294967301.0f, 4294967301.0f)},
      {"uint4", RecordMember(DATA_UINT, &DescRecord::u4), true, Int(4000000000u), 4e9f, Vec2(4e9f, 4e9f)},
      {"dbl rounds away from zero", RecordMember(DATA_REAL, &DescRecord::d), true, -3, -2.5f, Vec2(-2.5f, -2.5f)},
      {"ptr", RecordMember(DATA_PTR, &DescRecord::p), true, 0x3456789A, 1, Vec2(1, 1)},
      {"vec2", RecordMember(DATA_VEC2, &DescRecord::v2), true, 2, 1.5f, Vec2(1.5f, -2)},
      {"vecb", RecordMember(DATA_VECI, &DescRecord::vb), true, 1, 1, Vec2(1, 2)},
      {"colour bytes", RecordMember(DATA_COLOR, &DescRecord::col3), true, 255, 1, Vec2(1, 0)},
      {"colour vec", RecordMember(DATA_COLOR, &DescRecord::colv), true, 1, 0.5f, Vec2(0.5f, 0.25f)},
      {"uid", RecordMember(DATA_UID, &DescRecord::uid), true, 0x44556677, Flt(0x44556677u), Vec2(Flt(0x44556677u), Flt(0x00112233u))},
      {"key", RecordMember(DATA_KEY_SHORTCUT, &DescRecord::key), true, 1, 1, Vec2(0, 0)},
      {"check", RecordMember(DATA_CHECK, &DescRecord::check), false, 0, 0, Vec2(0, 0)},
      {"none", RecordMember(DATA_NONE, &DescRecord::i4), false, 0, 0, Vec2(0, 0)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.md.asBool(&r), c.b) << c.name;
    EXPECT_EQ(c.md.asInt(&r), c.i) << c.name;
    EXPECT_FLOAT_EQ(c.md.asFlt(&r), c.f) << c.name;
    EXPECT_FLOAT_EQ(Flt(c.md.asDbl(&r)), c.f) << c.name;
    EXPECT_FLOAT_EQ(c.md.asVec2(&r).x, c.v2.x) << c.name;
    EXPECT_FLOAT_EQ(c.md.asVec2(&r).y, c.v2.y) << c.name;
  }
  // asInt of an empty Str is 0; asIndex of an unsupported size or type, or of no record, -1.
  r.str.del();
  EXPECT_EQ(RecordMember(DATA_STR, &DescRecord::str).asInt(&r), 0);
  // Text without a number still counts as index 0; the -1 below is for members that cannot give an
  // index at all.
  EXPECT_EQ(RecordMember(DATA_STR, &DescRecord::str).asIndex(&r), 0);
  // With the same unsupported size the two reads differ: asIndex reports -1 while asInt falls back
  // to 0, so only asIndex lets a caller notice, and even there a stored -1 looks the same.
  MemberDesc odd = RecordMember(DATA_INT, &DescRecord::i4);
  odd.size = 3;
  EXPECT_EQ(odd.asIndex(&r), -1);
  EXPECT_EQ(odd.asInt(&r), 0);
  EXPECT_EQ(RecordMember(DATA_DATE_TIME, &DescRecord::date).asIndex(&r), -1);
  EXPECT_EQ(RecordMember(DATA_INT, &DescRecord::i4).asIndex(nullptr), -1);
  // Negative values pass through unclamped, so a caller must be ready for indices below -1.
  EXPECT_EQ(RecordMember(DATA_INT, &DescRecord::i1).asIndex(&r), -5);
  // A negative zero is zero; an empty inline text is true, one that starts with '0' false.
  r.f = -0.0f;
  // The sign bit of -0.0 is set, so a test of the raw bytes for zero would wrongly give true.
  EXPECT_FALSE(RecordMember(DATA_REAL, &DescRecord::f).asBool(&r));
  r.chars[0] = 0;
  EXPECT_TRUE(RecordMember(DATA_CHAR, &DescRecord::chars).asBool(&r));
  r.chars[0] = u'0', r.chars[1] = u'x', r.chars[2] = 0;
  EXPECT_FALSE(RecordMember(DATA_CHAR, &DescRecord::chars).asBool(&r));
  // A null text pointer is false, unlike the empty inline text above, which is true.
  r.chars_ptr = nullptr;
  EXPECT_FALSE(RecordMember(DATA_CHAR_PTR, &DescRecord::chars_ptr).asBool(&r)) << "no text";
}

// Reads as Vec4, UID and Image. Integer components are divided by 255 for a Vec4 and a missing
// fourth component becomes 1; a type that gives no colour leaves x at 0.
TEST(MemberDesc, ColoursUIDsAndImages) {
  DescRecord r = FilledRecord();
  const Vec4 bytes = RecordMember(DATA_COLOR, &DescRecord::col3).asVec4(&r);
  EXPECT_FLOAT_EQ(bytes.x, 1);
  // The blue byte is 51, and 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(bytes.z, 0.2f);
  EXPECT_FLOAT_EQ(bytes.w, 1) << "three bytes: opaque";
  EXPECT_FLOAT_EQ(RecordMember(DATA_COLOR, &DescRecord::col4).asVec4(&r).w, 40 / 255.0f);
  EXPECT_FLOAT_EQ(RecordMember(DATA_VEC, &DescRecord::v3).asVec4(&r).w, 1);
  // Plain integer vectors are scaled like colour bytes, although their type is not a colour: 4
  // becomes 4 / 255.
  EXPECT_FLOAT_EQ(RecordMember(DATA_VECI, &DescRecord::vi).asVec4(&r).x, 4 / 255.0f);
  EXPECT_FLOAT_EQ(RecordMember(DATA_BOOL, &DescRecord::b).asVec4(&r).w, 1);
  EXPECT_FLOAT_EQ(RecordMember(DATA_VEC2, &DescRecord::v2).asVec4(&r).x, 0) << "no colour from two components";
  EXPECT_FLOAT_EQ(RecordMember(DATA_STR, &DescRecord::str).asVec4(&r).x, 0) << "texts only through to_text";

  EXPECT_EQ(RecordMember(DATA_UID, &DescRecord::uid).asUID(&r), r.uid);
  // The same digits that filled r.uid, so reading the text as a UID must give an equal value.
  r.str = u"0123456789ABCDEF0011223344556677";
  EXPECT_EQ(RecordMember(DATA_STR, &DescRecord::str).asUID(&r), r.uid);
  // An integer fills the lowest word, i[0], and the other three words are zero.
  const UID small = RecordMember(DATA_UINT, &DescRecord::u2).asUID(&r);
  EXPECT_EQ(small.i[0], 60000u);
  EXPECT_EQ(small.i[1] | small.i[2] | small.i[3], 0u);

  Image inside;
  MemberDesc ptr = RecordMember(DATA_IMAGE_PTR, &DescRecord::image_ptr);
  r.image_ptr = &inside;
  EXPECT_EQ(ptr.image(&r), &inside);
  EXPECT_EQ(RecordMember(DATA_STR, &DescRecord::str).image(&r), nullptr);
  // For DATA_IMAGE the image lies inside the record, so the result is the record's address plus
  // the offset, here 8. No Image exists at that place; only the address is compared. With
  // DATA_IMAGE_PTR the result is the pointer stored in the member.
  MemberDesc whole;
  whole.set(DATA_IMAGE, 8, Int(sizeof(Image)));
  EXPECT_EQ(static_cast<Ptr>(whole.image(&r)), static_cast<Ptr>(reinterpret_cast<Byte *>(&r) + 8));
}

// Writes into each kind of member, from each kind of value.
TEST(MemberDesc, Writes) {
  DescRecord r;
  const MemberDesc u1 = RecordMember(DATA_UINT, &DescRecord::u1), i1 = RecordMember(DATA_INT, &DescRecord::i1), col3 = RecordMember(DATA_COLOR, &DescRecord::col3);
  // Writes from Flt into integers round half away from zero, so 0.5 gives 1 and -0.5 gives -1;
  // plain truncation would give 0 for both.
  u1.fromFlt(&r, 0.5f);
  EXPECT_EQ(r.u1, 1);
  i1.fromFlt(&r, 0.5f);
  EXPECT_EQ(r.i1, 1);
  i1.fromFlt(&r, -0.5f);
  EXPECT_EQ(r.i1, -1);
  // Only the low byte is kept: 300 - 256 = 44. Integer writes wrap and do not clamp.
  u1.fromInt(&r, 300);
  EXPECT_EQ(r.u1, 44) << "truncated";
  RecordMember(DATA_UINT, &DescRecord::u4).fromInt(&r, -1);
  EXPECT_EQ(r.u4, 0xFFFFFFFFu);
  RecordMember(DATA_INT, &DescRecord::i8).fromInt(&r, -2);
  EXPECT_EQ(r.i8, -2) << "sign-extended";
  // The value is 2 to the power of 40, so the text has to be parsed at 64 bits; going through a
  // 32-bit Int would lose it.
  RecordMember(DATA_UINT, &DescRecord::u8).fromText(&r, u"0x10000000000");
  EXPECT_EQ(r.u8, 0x10000000000ull);
  // Colour writes clamp to 0..1 before scaling, so 2.0 gives 255 in each channel.
  col3.fromFlt(&r, 2.0f);
  EXPECT_EQ(TextOfMember(col3, r), "255, 255, 255");
  // 0.5 * 255 = 127.5 rounds up to 128, and -1 is clamped to 0.
  col3.fromVec2(&r, Vec2(0.5f, -1));
  EXPECT_EQ(TextOfMember(col3, r), "128, 0, 0") << "missing blue 0";
  RecordMember(DATA_COLOR, &DescRecord::col4).fromVec2(&r, Vec2(1, 0));
  EXPECT_EQ(r.col4, Color(255, 0, 0, 255)) << "missing alpha opaque";
  RecordMember(DATA_COLOR, &DescRecord::col4).fromText(&r, u"1, 2, 3, 4");
  EXPECT_EQ(r.col4, Color(1, 2, 3, 4)) << "text in the member's own units";
  // Missing components of a plain vector become 0, the fourth included, unlike the alpha of a
  // colour.
  RecordMember(DATA_VEC4, &DescRecord::v4).fromVec2(&r, Vec2(1, 2));
  EXPECT_EQ(TextOfMember(RecordMember(DATA_VEC4, &DescRecord::v4), r, 0), "1, 2, 0, 0");
  // A single number goes into each component, rounded from 2.5 to 3 and not scaled by 255 as it
  // would be for a colour.
  RecordMember(DATA_VECI, &DescRecord::vb).fromFlt(&r, 2.5f);
  EXPECT_EQ(TextOfMember(RecordMember(DATA_VECI, &DescRecord::vb), r), "3, 3, 3");
  RecordMember(DATA_VECI2, &DescRecord::vi2).fromText(&r, u"-4, 9");
  EXPECT_EQ(TextOfMember(RecordMember(DATA_VECI2, &DescRecord::vi2), r), "-4, 9");
  RecordMember(DATA_BOOL, &DescRecord::b).fromVec2(&r, Vec2(-0.0f, 0));
  EXPECT_FALSE(r.b) << "a negative zero is zero";
  RecordMember(DATA_BOOL, &DescRecord::b).fromText(&r, u"true");
  EXPECT_TRUE(r.b);
  RecordMember(DATA_REAL, &DescRecord::d).fromText(&r, u"-1.25");
  EXPECT_EQ(r.d, -1.25);

  const MemberDesc str = RecordMember(DATA_STR, &DescRecord::str), chars = RecordMember(DATA_CHAR, &DescRecord::chars);
  // The source type sets the digits of the written text, 3 for a Flt and 9 for a Dbl, the same
  // defaults that asText uses.
  str.fromFlt(&r, 0.5f);
  EXPECT_EQ(XNTest::Narrow(r.str), "0.500");
  str.fromDbl(&r, 0.5);
  EXPECT_EQ(XNTest::Narrow(r.str), "0.500000000");
  str.fromVec2(&r, Vec2(1, 2));
  EXPECT_EQ(XNTest::Narrow(r.str), "1.000, 2.000");
  str.fromBool(&r, true);
  EXPECT_EQ(XNTest::Narrow(r.str), "1");
  // The member holds eight Chars, so seven characters and the terminator fit.
  chars.fromText(&r, u"0123456789");
  EXPECT_EQ(XNTest::Narrow(r.chars), "0123456") << "cut to its room with the terminator";
  // Numbers written into inline text are cut in the same way: four places leave "123" of 12345.
  // The std::string below relies on the terminator being there.
  RecordMember(DATA_CHAR8, &DescRecord::chars8).fromInt(&r, 12345);
  EXPECT_EQ(std::string(r.chars8), "123");
  // The member points at a literal, so writing characters through it would touch constant memory.
  r.chars_ptr = u"kept";
  RecordMember(DATA_CHAR_PTR, &DescRecord::chars_ptr).fromText(&r, u"new");
  EXPECT_EQ(XNTest::Narrow(r.chars_ptr), "kept") << "pointer texts are never written";

  UID id;
  // The integer 7 lands in the lowest word, which is the end of the hex text.
  id.fromHex(u"00000000000000000000000000000007");
  RecordMember(DATA_UID, &DescRecord::uid).fromInt(&r, 7);
  EXPECT_EQ(r.uid, id);
  id.randomize();
  RecordMember(DATA_UID, &DescRecord::uid).fromUID(&r, id);
  EXPECT_EQ(r.uid, id);
  RecordMember(DATA_DATE_TIME, &DescRecord::date).fromText(&r, u"2020-01-02 03:04:05");
  EXPECT_EQ(XNTest::Narrow(r.date.asText(true)), "2020-01-02 03:04:05");
  const Ptr before = r.p;
  RecordMember(DATA_PTR, &DescRecord::p).fromInt(&r, 5);
  EXPECT_EQ(r.p, before) << "pointers are never written";
  // There is no value to check afterwards; the call only has to return without touching memory.
  RecordMember(DATA_INT, &DescRecord::i4).fromInt(nullptr, 5);  // nothing to write into
}

// Comparisons: text with and without numbers, the numeric orders, NaN, halves, images, UIDs,
// dates; colours, key shortcuts and marks are always equal.
TEST(MemberDesc, Compare) {
  DescRecord a, b;
  MemberDesc str = RecordMember(DATA_STR, &DescRecord::str);
  // With numbers compared as values and case ignored, 2 comes before 10. With compare_numbers off,
  // the characters decide, and '2' comes after '1', so the result flips.
  a.str = u"Item2", b.str = u"item10";
  EXPECT_EQ(str.compare(&a, &b), -1);
  str.compare_numbers = false;
  EXPECT_EQ(str.compare(&a, &b), 1);
  a.str8 = "B", b.str8 = "a";
  EXPECT_EQ(RecordMember(DATA_STR8, &DescRecord::str8).compare(&a, &b), 1) << "case ignored";

  // Read as unsigned, -1 would be the largest value and the order would be reversed.
  a.i8 = -1, b.i8 = 1;
  EXPECT_EQ(RecordMember(DATA_INT, &DescRecord::i8).compare(&a, &b), -1);
  // Both values round to 2 to the power of 64 as doubles, so a comparison through Dbl would find
  // them equal.
  a.u8 = ~0ull, b.u8 = ~0ull - 1;
  EXPECT_EQ(RecordMember(DATA_UINT, &DescRecord::u8).compare(&a, &b), 1) << "exact beyond a double's digits";
  // NaN is neither smaller nor larger than 1, so the result is 0. A 0 therefore does not prove
  // equal values, and a sort over a column with NaN has no consistent order to rely on.
  a.d = NAN, b.d = 1;
  EXPECT_EQ(RecordMember(DATA_REAL, &DescRecord::d).compare(&a, &b), 0);
  a.v2 = Vec2(1, 5), b.v2 = Vec2(1, 4);
  EXPECT_EQ(RecordMember(DATA_VEC2, &DescRecord::v2).compare(&a, &b), 1) << "x equal, y decides";
  // Only the last component differs, 3 against -3. The type is plain DATA_VEC, so the member's
  // size is what selects the half layout.
  a.h3 = VecH{F16From32(1), F16From32(2), F16From32(3)}, b.h3 = VecH{F16From32(1), F16From32(2), F16From32(-3)};
  EXPECT_EQ(RecordMember(DATA_VEC, &DescRecord::h3).compare(&a, &b), 1) << "half layout";
  a.col4 = Color(0, 0, 0, 0), b.col4 = Color(255, 255, 255, 255);
  EXPECT_EQ(RecordMember(DATA_COLOR, &DescRecord::col4).compare(&a, &b), 0);
  a.key.key = 'A', b.key.key = 'B';
  EXPECT_EQ(RecordMember(DATA_KEY_SHORTCUT, &DescRecord::key).compare(&a, &b), 0);
  // The leading digits favour a, 0x10 over 0x0F, while the last digit favours b, so the result
  // shows that the comparison starts at the front of the hex text.
  a.uid.fromHex(u"10000000000000000000000000000000"), b.uid.fromHex(u"0F000000000000000000000000000001");
  EXPECT_EQ(RecordMember(DATA_UID, &DescRecord::uid).compare(&a, &b), 1);
  a.date.fromText(u"2020-01-01 00:00:00"), b.date.fromText(u"2019-12-31 23:59:59");
  EXPECT_EQ(RecordMember(DATA_DATE_TIME, &DescRecord::date).compare(&a, &b), 1);

  // The image called small has more pixels, 2 * 8 = 16 against 4 * 2 = 8, and is taller; only its
  // width is less, so the result of 1 can come from the width alone.
  Image big, small;
  ASSERT_TRUE(big.createTry(4, 2, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  ASSERT_TRUE(small.createTry(2, 8, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1));
  const MemberDesc image = RecordMember(DATA_IMAGE_PTR, &DescRecord::image_ptr);
  a.image_ptr = &big, b.image_ptr = &small;
  EXPECT_EQ(image.compare(&a, &b), 1) << "width first";
  b.image_ptr = nullptr;
  EXPECT_EQ(image.compare(&a, &b), 1) << "a missing image first";
  // The reversed call checks that the order is antisymmetric, which a sort needs.
  EXPECT_EQ(image.compare(&b, &a), -1);
  EXPECT_EQ(str.compare(&a, nullptr), 0);
}

// A description with text functions reads, compares and writes through the record's text.
TEST(MemberDesc, TextFunctions) {
  MemberDesc md;
  // DATA_NONE with no size gives no text or value by itself, so each result below has to come from
  // the two functions.
  md.set(DATA_NONE, 0, 0);
  // Reading uses chars and writing uses str, so a write can be checked without changing what the
  // reads see.
  md.to_text = [](CPtr rec) { return Str(static_cast<const DescRecord *>(rec)->chars); };
  md.from_text = [](Ptr rec, const Str &text) { static_cast<DescRecord *>(rec)->str = text; };
  DescRecord a, b;
  const Char ten[] = u"x10", two[] = u"x2";
  // Text from the function is also compared by its numbers: 10 is greater than 2, although '1'
  // comes before '2'.
  std::memcpy(a.chars, ten, sizeof(ten));
  std::memcpy(b.chars, two, sizeof(two));
  EXPECT_EQ(md.compare(&a, &b), 1);
  EXPECT_EQ(md.asInt(&a), 0) << "x10 is no number";
  const Char num[] = u"12.5";
  std::memcpy(a.chars, num, sizeof(num));
  // The text is parsed as a real and then rounded away from zero, 12.5 to 13, as a real member
  // would be.
  EXPECT_EQ(md.asInt(&a), 13);
  EXPECT_FLOAT_EQ(md.asFlt(&a), 12.5f);
  EXPECT_TRUE(md.asBool(&a));
  EXPECT_EQ(XNTest::Narrow(md.asText(&a)), "12.5");
  md.fromInt(&a, 42);
  EXPECT_EQ(XNTest::Narrow(a.str), "42");
}

// Marks of check and sub-menu cells come from the column's skin; a 64-bit sub-menu pointer whose
// low half is zero still shows its mark.
TEST(MemberDesc, CheckAndSubMenuMarks) {
  GuiSkin skin;
  Image check, sub;
  skin.menu.check = &check, skin.menu.sub_menu = &sub;
  skin.menu.check_color = Color(1, 2, 3, 200), skin.menu.sub_menu_color = Color(4, 5, 6, 7);
  ListColumn column(DATA_CHECK, MemberOffset(&DescRecord::check), 1, 0.1f, u"");
  column.skin = &skin;
  DescRecord r;
  // Filled in by checkImage when there is a mark; it starts at zero so the colours expected below
  // can only come from the skin.
  Color color(0, 0, 0, 0);
  EXPECT_EQ(column.md.checkImage(&r, column, color), nullptr) << "unchecked";
  r.check = true;
  EXPECT_EQ(column.md.checkImage(&r, column, color), &check);
  EXPECT_EQ(color, Color(1, 2, 3, 200));
  // The column keeps a pointer to this second description, which is read from the same record as
  // the check byte.
  const MemberDesc link = RecordMember(DATA_INT, &DescRecord::i4);
  column.md_link = &link;
  r.check = false, r.i4 = 3;
  EXPECT_EQ(column.md.checkImage(&r, column, color), &check) << "odd linked value";
  // The colour's alpha is scaled by 32 / 256: 200 becomes 25 in integer division.
  EXPECT_EQ(color.a, 200 * 32 / 256) << "faint while the byte is 0";
  // An even linked value has its lowest bit clear, so with the check byte still 0 there is no
  // mark.
  r.i4 = 2;
  EXPECT_EQ(column.md.checkImage(&r, column, color), nullptr);

  const MemberDesc submenu = RecordMember(DATA_SUBMENU, &DescRecord::submenu);
  // Cut to 32 bits this pointer would be 0 and look like a missing sub-menu, so the test must use
  // the full pointer.
  r.submenu = reinterpret_cast<Ptr>(0x100000000ull);
  EXPECT_EQ(submenu.checkImage(&r, column, color), &sub);
  EXPECT_EQ(color, Color(4, 5, 6, 7));
  r.submenu = nullptr;
  EXPECT_EQ(submenu.checkImage(&r, column, color), nullptr);
  EXPECT_EQ(RecordMember(DATA_BOOL, &DescRecord::b).checkImage(&r, column, color), nullptr);
  // The images are declared after the skin and so are destroyed before it; its references to them
  // have to be dropped first.
  column.skin.clear();
  skin.menu.check.clear(), skin.menu.sub_menu.clear();
}

// The static helpers answer from the type alone, while isInteger and isDouble are asked of a full
// description.
TEST(MemberDesc, Helpers) {
  struct Case {
    Int type;
    Bool text, image;
    Int align;
  };
  const Case cases[] = {{DATA_NONE, false, false, 1},       {DATA_CHAR, true, false, 1},       {DATA_STR8, true, false, 1},
                        {DATA_BOOL, false, false, -1},      {DATA_VEC4, false, false, -1},     {DATA_VECI2, false, false, 1},
                        {DATA_IMAGE, false, true, 1},       {DATA_IMAGEPTR, false, true, 1},   {DATA_KEY_SHORTCUT, false, false, -1},
                        {DATA_SUBMENU, false, false, 1}};
  // The rows have no names, so a failure prints the type's number.
  for (const Case &c : cases) {
    EXPECT_EQ(MemberDesc::isText(c.type), c.text) << c.type;
    EXPECT_EQ(MemberDesc::isImage(c.type), c.image) << c.type;
    EXPECT_EQ(MemberDesc::defaultAlign(c.type), c.align) << c.type;
  }
  EXPECT_TRUE(RecordMember(DATA_INT, &DescRecord::i8).isInteger());
  EXPECT_FALSE(RecordMember(DATA_REAL, &DescRecord::d).isInteger());
  EXPECT_TRUE(RecordMember(DATA_REAL, &DescRecord::d).isDouble());
  // Vec2 and VecD2 share DATA_VEC2, and Flt and Dbl share DATA_REAL, so isDouble has to go by the
  // member's size.
  EXPECT_TRUE(RecordMember(DATA_VEC2, &DescRecord::vd2).isDouble());
  EXPECT_FALSE(RecordMember(DATA_REAL, &DescRecord::f).isDouble());
}
