// The value encodings: every byte form written and read back as one table, the reader-only
// cases (over-long and cut-short integers), the string readers' bounds and the compact forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "FileTestSupport.h"
#include "file/File.h"
#include "application/Application.h"
#include "math/Constants.h"
#include "math/Matrix.h"
#include "math/MatrixCompare.h"
#include "math/Vec.h"
#include "string/Str8.h"

using namespace XN;
using namespace XNTest;

namespace {
// Checks each value encoding against its exact bytes from both sides. The helpers below turn a
// value and its expected bytes into a Row, and one loop runs the table: the writer's output must
// equal the bytes, and the reader is then fed the bytes themselves, not the output, so that a
// matching mistake in writer and reader cannot cancel out. The later tests cover what a table of
// round trips cannot: input that no writer produces, cut or absurd lengths, destination buffers
// that are too small, and random values.
struct Row {
  std::string what;
  std::function<void(File &)> put;
  Bytes bytes;
  std::function<void(File &)> readBack;  // reads the value and checks it
};

Bytes Repeat(Byte b, size_t n) { return Bytes(n, b); }

// Seven bits go in a byte, lowest first, and the top bit says that another byte follows. 300 is 2
// * 128 + 44, so it gives 0x2C | 0x80 = 0xAC and then 0x02.
Row VarUInt(UInt v, Bytes b) {
  return {"VarUInt " + std::to_string(v), [=](File &f) { f.putVarUInt(v); }, b, [=](File &f) { EXPECT_EQ(f.getVarUInt(), v); }};
}
// The first byte holds six bits of the magnitude, since bit 6 carries the sign. 65 is stored as
// 64: the low six bits are 0, bit 6 marks a positive and the top bit a following byte, which gives
// 0xC0, and the remaining 64 >> 6 gives 0x01.
Row VarInt(Int v, Bytes b) {
  return {"VarInt " + std::to_string(v), [=](File &f) { f.putVarInt(v); }, b, [=](File &f) { EXPECT_EQ(f.getVarInt(), v); }};
}
// Eight bytes carry 7 bits each and a ninth carries a full 8, 64 in all, so no value needs a tenth
// byte. That is why 1 << 56 is eight 0x80 and a 0x01, and why all ones is nine 0xFF.
Row VarUInt64(ULong v, Bytes b) {
  return {"VarUInt64 " + std::to_string(v), [=](File &f) { f.putVarUInt64(v); }, b, [=](File &f) { EXPECT_EQ(f.getVarUInt64(), v); }};
}
// The sign rule is the reverse of VarInt's, so the two forms cannot be read for each other: 1 is
// 0x01 here and 0x40 there. -65 is stored as ~a = 64 with bit 6 set, giving 0xC0, 0x01.
Row VarInt64(Long v, Bytes b) {
  return {"VarInt64 " + std::to_string(v), [=](File &f) { f.putVarInt64(v); }, b, [=](File &f) { EXPECT_EQ(f.getVarInt64(), v); }};
}
// T selects the string overload for both directions, so the Str and Str8 rows exercise separate
// writers and readers over the same bytes. The short form's length is a VarInt whose sign tells
// the character width: "abc" starts with 0x42, which is +3, and a single UTF-16 character with
// 0x01, which is -1.
template <typename T> Row Text(std::string what, T text, Bytes b, Bool long_form = false) {
  return {what, [=](File &f) { long_form ? f.putStr32(text) : f.putStr(text); }, b, [=](File &f) {
            T back;
            long_form ? f.getStr32(back) : f.getStr(back);
            EXPECT_EQ(Chars(back), Chars(text));
          }};
}
// The expected value is that of the stored step, which can differ from the one written: -pi/2 in
// Angle8 is step 192 and reads back as 192/256 of a turn, about 4.712. The tolerance is 1e-6 up to
// a magnitude of 1 and grows in proportion above it, because a Flt near 83886 cannot be compared
// that finely.
Row Float(std::string what, std::function<void(File &)> put, Bytes b, std::function<Flt(File &)> get, Flt expect) {
  return {what, put, b, [=](File &f) { EXPECT_NEAR(get(f), expect, 1e-6f * std::max(1.0f, std::fabs(expect))) << what; }};
}
// The expected vector is given separately because rounding moves it and z is rebuilt from x and y,
// with only its sign stored. For Dir2 x 0.6, byte 204 gives (204 - 128) / 127 = 0.5984252, and z
// is sqrt(1 - x * x) = 0.8011787. In the second byte y is centred on 64 and the top bit marks a
// negative z, hence 0x40 and 0xC0 for y = 0.
Row Direction(std::string what, Vec dir, Bool three, Bytes b, Vec expect) {
  return {what, [=](File &f) { three ? f.putDir3(dir) : f.putDir2(dir); }, b, [=](File &f) {
            Vec v;
            three ? f.getDir3(v) : f.getDir2(v);
            EXPECT_NEAR(v.x, expect.x, 1e-6f);
            EXPECT_NEAR(v.y, expect.y, 1e-6f);
            EXPECT_NEAR(v.z, expect.z, 1e-6f);
          }};
}

// An orientation form: its writer, its reader and how far its steps let a matrix element move
// (the half steps of the three angles added up).
struct OrientForm {
  File &(File::*put)(const Matrix3 &);
  File &(File::*get)(Matrix3 &);
  Flt tolerance;
};
// From the low bits up, x, y and z take 5, 6 and 5 bits in the 2-byte form, 8 each in the 3-byte
// form and 11, 11 and 10 in the 4-byte form. Orient2's tolerance follows from that: pi/32 + pi/64
// + pi/32 is about 0.245. As an example, 0x0EA2 splits into x = 2, y = 53, which is -11 modulo 64,
// and z = 1. A change of bit widths needs new tolerances here.
const OrientForm Orient2{&File::putOrient2, &File::getOrient2, 0.25f}, Orient3{&File::putOrient3, &File::getOrient3, 0.037f},
    Orient4{&File::putOrient4, &File::getOrient4, 0.0062f};
// The matrix read back is compared with the original one, not with a rounded one, so the tolerance
// has to cover the whole rounding error of the form.
Row Orientation(std::string what, Matrix3 orient, OrientForm form, Bytes b) {
  return {what, [=](File &f) { (f.*form.put)(orient); }, b, [=](File &f) {
            Matrix3 back;
            (f.*form.get)(back);
            EXPECT_TRUE(Equal(back, orient, form.tolerance));
          }};
}

// Bytes not listed are zero, which the compact form relies on: it drops trailing zeros, so
// IDOf({5}) is stored as the count 1 and the byte 5. The list must not hold more than the
// identifier's 16 bytes, as the loop does not check.
UID IDOf(std::initializer_list<Byte> bytes) {
  UID id;
  id.zero();
  Int i = 0;
  for (Byte b : bytes) id.b[i++] = b;
  return id;
}
Str FileNameOf(const UID &id) {
  // One character more than the name, for the terminator.
  Char name[UID::FileNameLength + 1];
  return Str(id.fileName(name));
}
// The text read back may differ from the one written: the name of the zero identifier is stored
// compactly as a count of 0, which reads as an empty text.
Row NameOrID(std::string what, Str text, Bool compact, Bytes b, Str expect) {
  return {what, [=](File &f) { compact ? f.putNameOrIDCompact(text) : f.putNameOrID(text); }, b, [=](File &f) {
            Str back;
            compact ? f.getNameOrIDCompact(back) : f.getNameOrID(back);
            EXPECT_EQ(Chars(back), Chars(expect));
          }};
}
}  // namespace

TEST(FileEncoding, EveryFormWrittenAndReadBack) {
  // No byte of top is zero, so its compact form has to keep all 16 and starts with the count 0x10.
  const UID five = IDOf({5}), top = IDOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const Bytes top_bytes(top.b, top.b + 16);
  const Str mixed_case(u"ROCK_CLIFF_LARGE_VARIANT");
  // Each character is below 128, so copying the 16-bit characters into bytes loses nothing. The 24
  // of them give the length byte 0x57 in the rows below: 24 - 1 = 0x17, with bit 6 set for a
  // positive length.
  const Bytes mixed_case_bytes(static_cast<CChar *>(mixed_case), static_cast<CChar *>(mixed_case) + 24);
  UID mixed_case_id;
  ASSERT_TRUE(mixed_case_id.fromFileName(mixed_case));  // the text does name an identifier
  const Flt pi = PI;
  const Matrix3 unturned = Matrix3().identity(), turned = Matrix3().setRotateZ(0.2f).rotateXY(0.3f, -1.1f);
  const Matrix3 tilted = Matrix3().setRotateX(-0.5f), half_turn = Matrix3().setRotateY(PI);
  // Some lambdas in this table capture five, top and pi by reference, so the rows must not outlive
  // this test's locals. The helper functions capture by value, because their parameters are gone
  // when the rows run.
  std::vector<Row> rows = {
      VarUInt(0, {0x00}), VarUInt(127, {0x7F}), VarUInt(128, {0x80, 0x01}), VarUInt(300, {0xAC, 0x02}),
      VarUInt(16383, {0xFF, 0x7F}), VarUInt(16384, {0x80, 0x80, 0x01}),
      VarUInt(4294967295u, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
      // The 32-bit signed rule: positives as a - 1 with bit 6, zero and negatives as -a.
      VarInt(0, {0x00}), VarInt(1, {0x40}), VarInt(-1, {0x01}), VarInt(63, {0x7E}), VarInt(64, {0x7F}),
      VarInt(65, {0xC0, 0x01}), VarInt(-63, {0x3F}), VarInt(-64, {0x80, 0x01}), VarInt(-65, {0x81, 0x01}),
      VarInt(2147483647, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}), VarInt(-2147483647 - 1, {0x80, 0x80, 0x80, 0x80, 0x10}),
      VarUInt64(0, {0x00}), VarUInt64(128, {0x80, 0x01}),
      VarUInt64((1ull << 56) - 1, Join(Repeat(0xFF, 7), {0x7F})),
      VarUInt64(1ull << 56, Join(Repeat(0x80, 8), {0x01})), VarUInt64(~0ull, Repeat(0xFF, 9)),
      // The 64-bit signed rule: negatives as ~a with bit 6, others as a.
      VarInt64(0, {0x00}), VarInt64(1, {0x01}), VarInt64(-1, {0x40}), VarInt64(63, {0x3F}),
      VarInt64(64, {0x80, 0x01}), VarInt64(-64, {0x7F}), VarInt64(-65, {0xC0, 0x01}),
      VarInt64(0x7FFFFFFFFFFFFFFFll, Join({0xBF}, Repeat(0xFF, 8))),
      VarInt64(-0x7FFFFFFFFFFFFFFFll - 1, Repeat(0xFF, 9)),
      // Strings: 8-bit unless a character is above 127, then UTF-16 with a negative length.
      Text("empty Str", Str(), {0x00}), Text("Str abc", Str(u"abc"), {0x42, 'a', 'b', 'c'}),
      Text("Str8 abc", Str8("abc"), {0x42, 'a', 'b', 'c'}), Text("Str e-acute", Str(u"\u00E9"), {0x01, 0xE9, 0x00}),
      Text("Str8 byte E9", Str8("\xE9"), {0x01, 0xE9, 0x00}),
      Text("Str mixed", Str(u"a\u0105"), {0x02, 'a', 0x00, 0x05, 0x01}),
      Text("empty Str32", Str(), {0, 0, 0, 0}, true), Text("Str32 abc", Str(u"abc"), {3, 0, 0, 0, 'a', 'b', 'c'}, true),
      Text("Str8 Str32 abc", Str8("abc"), {3, 0, 0, 0, 'a', 'b', 'c'}, true),
      Text("Str32 e-acute", Str(u"\u00E9"), {1, 0, 0, 0x80, 0xE9, 0x00}, true),
      {"CChar8 text", [](File &f) { f.putStr("Box"); }, {0x42, 'B', 'o', 'x'}, [](File &f) { EXPECT_EQ(Chars(f.getStr()), u"Box"); }},
      {"CChar text", [](File &f) { f.putStr(u"\u0141"); }, {0x01, 0x41, 0x01}, [](File &f) { EXPECT_EQ(Chars(f.getStr()), u"\u0141"); }},
      // References.
      NameOrID("NameOrID empty", Str(), false, {0x00}, Str()),
      NameOrID("NameOrID Box", Str(u"Box"), false, {0x01, 0x42, 'B', 'o', 'x'}, Str(u"Box")),
      NameOrID("NameOrID UID", FileNameOf(top), false, Join({0x02}, top_bytes), FileNameOf(top)),
      {"IDCompact 5", [&](File &f) { f.putIDCompact(five); }, {0x01, 0x05}, [&](File &f) {
         UID id;
         f.getIDCompact(id);
         EXPECT_TRUE(id == five);
       }},
      {"IDCompact full", [&](File &f) { f.putIDCompact(top); }, Join({0x10}, top_bytes), [&](File &f) {
         UID id;
         f.getIDCompact(id);
         EXPECT_TRUE(id == top);
       }},
      {"IDCompact zero", [](File &f) { f.putIDCompact(UIDZero); }, {0x00}, [](File &f) {
         // Starts as a nonzero identifier, so the check passes only if the reader clears it.
         UID id = IDOf({9});
         f.getIDCompact(id);
         EXPECT_FALSE(id.valid());
       }},
      NameOrID("NameOrIDCompact UID", FileNameOf(five), true, {0x01, 0x05}, FileNameOf(five)),
      NameOrID("NameOrIDCompact full UID", FileNameOf(top), true, Join({0x10}, top_bytes), FileNameOf(top)),
      NameOrID("NameOrIDCompact zero UID", FileNameOf(UIDZero), true, {0x00}, Str()),
      NameOrID("NameOrIDCompact Box", Str(u"Box"), true, {0xFF, 0x42, 'B', 'o', 'x'}, Str(u"Box")),
      NameOrID("NameOrIDCompact empty", Str(), true, {0x00}, Str()),
      // A UID name in another case names the same identifier but is kept as written.
      NameOrID("NameOrID mixed-case UID name", mixed_case, false, Join({0x01, 0x57}, mixed_case_bytes), mixed_case),
      NameOrID("NameOrIDCompact mixed-case UID name", mixed_case, true, Join({0xFF, 0x57}, mixed_case_bytes), mixed_case),
      // Compact floats.
      Float("Angle8 -pi/2", [&](File &f) { f.putAngle8(-pi / 2); }, {192}, [](File &f) { Flt a; f.getAngle8(a); return a; }, 192 * 0.024543693f),
      Float("Angle8 2pi", [&](File &f) { f.putAngle8(2 * pi); }, {0}, [](File &f) { Flt a; f.getAngle8(a); return a; }, 0),
      Float("Angle8 pi/2", [&](File &f) { f.putAngle8(pi / 2); }, {64}, [](File &f) { Flt a; f.getAngle8(a); return a; }, pi / 2),
      Float("Angle16 pi", [&](File &f) { f.putAngle16(pi); }, {0x00, 0x80}, [](File &f) { Flt a; f.getAngle16(a); return a; }, pi),
      Float("Angle16 -3pi", [&](File &f) { f.putAngle16(-3 * pi); }, {0x00, 0x80}, [](File &f) { Flt a; f.getAngle16(a); return a; }, pi),
      Direction("Dir2 down z", Vec(0, 0, -1), false, {0x80, 0xC0}, Vec(0, 0, -1)),
      Direction("Dir2 x", Vec(1, 0, 0), false, {0xFF, 0x40}, Vec(1, 0, 0)),
      Direction("Dir2 -x", Vec(-1, 0, 0), false, {0x01, 0x40}, Vec(-1, 0, 0)),
      // x inside (-1, 1), where the scale of x shows: round(0.6 * 127 + 128) = 204.
      Direction("Dir2 x 0.6 z 0.8", Vec(0.6f, 0, 0.8f), false, {0xCC, 0x40}, Vec(0.5984252f, 0, 0.8011787f)),
      Direction("Dir3 down z", Vec(0, 0, -1), true, {0x00, 0x08, 0xC0}, Vec(0, 0, -1)),
      Direction("Dir3 y clamped", Vec(0, 2, 0), true, {0x00, 0xF8, 0x7F}, Vec(0, 1, 0)),
      Direction("Dir3 -x", Vec(-1, 0, 0), true, {0x01, 0x00, 0x40}, Vec(-1, 0, 0)),
      // round(0.6 * 2047 + 2048) = 3276.
      Direction("Dir3 x 0.6 z 0.8", Vec(0.6f, 0, 0.8f), true, {0xCC, 0x0C, 0x40}, Vec(0.5999023f, 0, 0.8000733f)),
      Float("Unit8 1.5", [](File &f) { f.putUnit8(1.5f); }, {255}, [](File &f) { Flt v; f.getUnit8(v); return v; }, 1),
      Float("Unit8 -0.2", [](File &f) { f.putUnit8(-0.2f); }, {0}, [](File &f) { Flt v; f.getUnit8(v); return v; }, 0),
      Float("Unit8 0.5", [](File &f) { f.putUnit8(0.5f); }, {128}, [](File &f) { Flt v; f.getUnit8(v); return v; }, 128 * 0.003921569f),
      Float("Unit16 1", [](File &f) { f.putUnit16(1); }, {0xFF, 0xFF}, [](File &f) { Flt v; f.getUnit16(v); return v; }, 1),
      Float("Flt24 1.234", [](File &f) { f.putFlt24(1.234f); }, {0x7B, 0x00, 0x80}, [](File &f) { Flt v; f.getFlt24(v); return v; }, 1.23f),
      Float("Flt24 1e9", [](File &f) { f.putFlt24(1e9f); }, {0xFF, 0xFF, 0xFF}, [](File &f) { Flt v; f.getFlt24(v); return v; }, 83886.07f),
      Float("Flt24 -1e9", [](File &f) { f.putFlt24(-1e9f); }, {0x00, 0x00, 0x00}, [](File &f) { Flt v; f.getFlt24(v); return v; }, -83886.08f),
      Float("Flt24 -0.005", [](File &f) { f.putFlt24(-0.005f); }, {0xFF, 0xFF, 0x7F}, [](File &f) { Flt v; f.getFlt24(v); return v; }, -0.01f),
      // Orientations: the angles (x, y, z) of the rotation in steps of a turn, negative steps
      // wrapping (0.3, -1.1, 0.2 is x 2, y -11, z 1 in the 2-byte form).
      Orientation("Orient2 identity", unturned, Orient2, {0x00, 0x00}),
      Orientation("Orient3 identity", unturned, Orient3, {0x00, 0x00, 0x00}),
      Orientation("Orient4 identity", unturned, Orient4, {0x00, 0x00, 0x00, 0x00}),
      Orientation("Orient2 z x y", turned, Orient2, {0xA2, 0x0E}),
      Orientation("Orient3 z x y", turned, Orient3, {0x0C, 0xD3, 0x08}),
      Orientation("Orient4 z x y", turned, Orient4, {0x62, 0xC8, 0x74, 0x08}),
      Orientation("Orient2 x -0.5", tilted, Orient2, {0x1D, 0x00}),
      Orientation("Orient3 x -0.5", tilted, Orient3, {0xEC, 0x00, 0x00}),
      Orientation("Orient4 x -0.5", tilted, Orient4, {0x5D, 0x07, 0x00, 0x00}),
      Orientation("Orient2 half turn about y", half_turn, Orient2, {0x00, 0x04}),
      Orientation("Orient3 half turn about y", half_turn, Orient3, {0x00, 0x80, 0x00}),
      Orientation("Orient4 half turn about y", half_turn, Orient4, {0x00, 0x00, 0x20, 0x00}),
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    File f;
    f.writeMem();
    row.put(f);
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(Contents(f), row.bytes);
    File r(row.bytes.data(), Int(row.bytes.size()));
    row.readBack(r);
    EXPECT_TRUE(r.ok());
    // Ending exactly at the last byte shows that the reader consumed the whole form, which a
    // correct value alone would not.
    EXPECT_TRUE(r.end());
  }
}

// In the first case the fifth byte is shifted by 28, so only the low four bits of 0x7F fit and the
// result is 0xF0000000. In the signed case the shift is 27, because the first byte gives six bits:
// 0x30 << 27 is 0x180000000, cut to 0x80000000, the smallest Int. Cut input still gives the value
// of the bytes that were there, with ok cleared.
TEST(FileEncoding, IntegersReadFromOverLongOrCutBytes) {
  struct Case {
    std::string what;
    Bytes bytes;
    // Results are widened to Long so that one table serves signed and unsigned readers; an
    // unsigned 32-bit value stays positive in it.
    std::function<Long(File &)> read;
    Long value;
    Bool ok;
  } cases[] = {
      {"top bits of the fifth byte fall off", {0x80, 0x80, 0x80, 0x80, 0x7F}, [](File &f) { return Long(f.getVarUInt()); }, 0xF0000000ll, true},
      {"signed fifth byte whole", {0x80, 0x80, 0x80, 0x80, 0x30}, [](File &f) { return Long(f.getVarInt()); }, 0x80000000ll - 0x100000000ll, true},
      {"a lone C0 is 1", {0xC0}, [](File &f) { return Long(f.getVarInt()); }, 1, false},
      {"a lone 80", {0x80}, [](File &f) { return Long(f.getVarUInt()); }, 0, false},
      {"nothing", {}, [](File &f) { return Long(f.getVarInt()); }, 0, false},
      {"64-bit cut after two", {0xFF, 0xFF}, [](File &f) { return Long(f.getVarUInt64()); }, 0x3FFF, false},
      {"64-bit signed cut", {0xC1}, [](File &f) { return f.getVarInt64(); }, ~1ll, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_EQ(c.read(f), c.value);
    EXPECT_EQ(f.ok(), c.ok);
  }
}

// The compact first byte is a byte count up to 16, or 0xFF for a name that follows; the plain one
// is 0 for empty, 1 for a name and 2 for an identifier. Other values read as an empty reference
// and leave ok set, so callers cannot detect them by the flag. Only running out of bytes clears
// it, and the part of the identifier already read is then dropped.
TEST(FileEncoding, ReferencesReadFromCutOrUnknownBytes) {
  struct Case {
    std::string what;
    Bytes bytes;
    Bool compact;
    Bool ok;  // the reference always reads as empty
  } cases[] = {
      {"compact UID of 3 bytes cut after 1", {0x03, 0x01}, true, false},
      {"compact first byte 17", {0x11, 0x01}, true, true},
      {"compact first byte 254", {0xFE, 0x01}, true, true},
      {"first byte 3", {0x03, 0x41, 'x'}, false, true},
      {"first byte 255", {0xFF, 0x41, 'x'}, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    File f(c.bytes.data(), Int(c.bytes.size()));
    // Holds a text beforehand, so an empty result has to come from the reader.
    Str text(u"old");
    c.compact ? f.getNameOrIDCompact(text) : f.getNameOrID(text);
    EXPECT_EQ(text.length(), 0);
    EXPECT_EQ(f.ok(), c.ok);
    if (c.compact) {
      // The identifier reader takes the same compact bytes from a fresh File and must agree with
      // the name reader on both the empty result and the flag.
      File g(c.bytes.data(), Int(c.bytes.size()));
      UID id = IDOf({9});
      g.getIDCompact(id);
      EXPECT_FALSE(id.valid());
      EXPECT_EQ(g.ok(), c.ok);
    }
  }
}

TEST(FileEncoding, OrientationsKeepRotationsWithinTheirSteps) {
  // A fixed seed makes a failure repeatable, and the index printed with it finds the rotation.
  std::mt19937 random(9);
  // The tilt stays short of a quarter turn, about 1.571, where the turns about the other two axes
  // would become interchangeable and the angles no longer unique.
  std::uniform_real_distribution<Flt> turn(-3.1f, 3.1f), tilt(-1.5f, 1.5f);
  for (Int i = 0; i < 300; i++) {
    Matrix3 r = Matrix3().setRotateZ(turn(random)).rotateXY(tilt(random), turn(random));
    for (const OrientForm &form : {Orient2, Orient3, Orient4}) {
      File f;
      f.writeMem();
      (f.*form.put)(r);
      f.pos(0);
      Matrix3 back;
      (f.*form.get)(back);
      ASSERT_TRUE(Equal(back, r, form.tolerance)) << i;
      ASSERT_TRUE(f.ok() && f.end());
    }
  }
  // A matrix holding a NaN has no angles: it is stored as the identity's steps.
  const Flt nan = std::nanf("");
  const Matrix3 broken(Vec(nan, nan, nan), Vec(nan, nan, nan), Vec(nan, nan, nan));
  File f;
  f.writeMem();
  f.putOrient3(broken);
  EXPECT_EQ(Contents(f), Bytes({0, 0, 0}));
  // A short read builds the rotation from zero bytes and clears ok.
  const Byte cut[] = {0x5D, 0x07};
  // The two bytes are the low half of the 4-byte form. 0x075D is 1885 in the 11 bits of x, which
  // is 1885 - 2048 = -163 steps of 2048 to a turn, about -0.5. The missing bytes count as zero and
  // leave y and z unturned.
  File r(cut, sizeof(cut));
  Matrix3 back;
  r.getOrient4(back);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(Equal(back, Matrix3().setRotateX(-0.5f), Orient4.tolerance));
}

TEST(FileEncoding, BoundedStringReadersSkipTheRest) {
  File f;
  f.writeMem();
  f.putStr("abcdef").putStr(u"\u0105bcdef").putByte(0x77);
  Bytes copy = Contents(f);
  File r(copy.data(), Int(copy.size()));
  Char8 small[4] = {'x', 'x', 'x', 'x'};
  // A size of 4 leaves room for three characters and the terminator. The position still moves past
  // the whole text, one length byte and six characters, so the next read starts at 7.
  r.getStr(small, 4);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(r.pos(), 7);
  Char wide[3];
  r.getStr(wide, 3);
  EXPECT_EQ(std::u16string(wide), u"\u0105b");
  // The UTF-16 text takes one length byte and 6 * 2 bytes, although only two characters were kept.
  // The marker byte read next confirms the position.
  EXPECT_EQ(r.pos(), 7 + 1 + 12);
  EXPECT_EQ(r.getByte(), 0x77);

  r.pos(0);
  // The cast picks the 8-bit overload, which a bare nullptr would leave ambiguous. Skipping the
  // first text puts the following read on the UTF-16 one.
  r.getStr(static_cast<Char8 *>(nullptr), 0);  // only skips
  Char8 narrowed[10];
  r.getStr(narrowed, 10);  // UTF-16 narrowed through the code page
  EXPECT_STREQ(narrowed, "?bcdef");
  EXPECT_TRUE(r.ok());
}

// A short-form length that the remaining bytes cannot hold is refused outright, not cut. 0x49
// claims 10 8-bit characters and 0x14 claims 20 UTF-16 ones. The extremes guard the arithmetic:
// doubling the largest length overflows an Int, and so does negating the smallest.
TEST(FileEncoding, StoredLengthsBeyondTheFileGiveEmptyTexts) {
  struct Case {
    std::string what;
    Bytes bytes;
  } cases[] = {
      {"8-bit length 10, 3 bytes", {0x49, 'a', 'b', 'c'}},
      {"UTF-16 length 20, 6 bytes", {0x14, 'a', 0, 'b', 0, 'c', 0}},
      {"largest length", {0xFE, 0xFF, 0xFF, 0xFF, 0x0F, 'a'}},
      {"smallest length", {0x80, 0x80, 0x80, 0x80, 0x10, 'a'}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Counted before the text is made, so that the check below catches a reader that allocates for
    // the claimed length before comparing it with the bytes left.
    Int live = App.live_allocs;
    File f(c.bytes.data(), Int(c.bytes.size()));
    Str s(u"old");
    f.getStr(s);
    EXPECT_EQ(s.length(), 0);
    EXPECT_FALSE(f.ok());
    EXPECT_TRUE(f.end());
    EXPECT_LE(App.live_allocs, live + 1);  // nothing but the old text's storage
    File g(c.bytes.data(), Int(c.bytes.size()));
    Str8 s8("old");
    g.getStr(s8);
    EXPECT_EQ(s8.length(), 0);
    File h(c.bytes.data(), Int(c.bytes.size()));
    Char8 buffer[8] = "old";
    h.getStr(buffer, 8);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(h.ok());
  }
  // A text read while the flag is already clear comes back empty.
  const Byte abc[] = {0x42, 'a', 'b', 'c'};
  File f(abc, 4);
  Byte none[8];
  File cleared(abc, 4);
  // Asking for 8 bytes of 4 clears ok, and moving back to 0 does not restore it. The text must
  // then read as empty although its bytes are intact, as f shows by reading the same ones.
  cleared.get(none, 8);
  cleared.pos(0);
  EXPECT_EQ(cleared.getStr().length(), 0);
  EXPECT_EQ(Chars(f.getStr()), u"abc");
}

// Unlike the short form, the 32-bit length is cut to what is left and ok stays set. A count of 10
// over three bytes gives "abc". In the second block the top bit selects UTF-16, and five bytes
// hold only two whole characters, so the odd last byte is not part of the text.
TEST(FileEncoding, LongLengthFormCutsToTheBytesLeft) {
  const Byte narrow[] = {10, 0, 0, 0, 'a', 'b', 'c'};
  File f(narrow, sizeof(narrow));
  EXPECT_EQ(Chars(f.getStr32()), u"abc");
  EXPECT_TRUE(f.ok());
  const Byte wide[] = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 'b', 0, 'c'};
  File g(wide, sizeof(wide));
  Str8 s;
  g.getStr32(s);
  EXPECT_EQ(Chars(s), "ab");
  EXPECT_TRUE(g.ok());
}

// These forms store a 32-bit count without the terminator, then the characters and a zero of the
// same width. The wide text ends at 4 + 3 * 2 + 2 = 12, in front of the 0x55 that must stay
// unread. A count is accepted only if the characters and the terminator both fit: a count of 5
// needs 12 bytes where 4 are left, and the huge one would overflow an Int when doubled.
TEST(FileEncoding, LegacyTerminatedStringsCheckTheirCount) {
  const Byte wide[] = {3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0, 0x55};
  File f(wide, sizeof(wide));
  Str s;
  f.getStrWideZ(s);
  EXPECT_EQ(Chars(s), u"abc");
  EXPECT_EQ(f.pos(), 12);
  const Byte narrow[] = {2, 0, 0, 0, 'x', 'y', 0};
  File g(narrow, sizeof(narrow));
  Str8 s8;
  g.getStr8Z(s8);
  EXPECT_EQ(Chars(s8), "xy");
  EXPECT_TRUE(g.end());
  EXPECT_TRUE(g.ok());

  struct Case {
    std::string what;
    Bytes bytes;
  } bad[] = {
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
      {"count past the end", {5, 0, 0, 0, 'a', 0, 0, 0}},
      {"huge count", {0xFE, 0xFF, 0xFF, 0x7F, 'a', 0}},
      {"no terminator", {1, 0, 0, 0, 'a', 0}},
  };
  for (const Case &c : bad) {
    SCOPED_TRACE(c.what);
    File w(c.bytes.data(), Int(c.bytes.size()));
    Str t(u"old");
    w.getStrWideZ(t);
    EXPECT_EQ(t.length(), 0);
    EXPECT_FALSE(w.ok());
    EXPECT_TRUE(w.end());
  }
  // The four characters fit exactly, which leaves no byte for the terminator, so the text is
  // refused.
  const Byte eight_bad[] = {4, 0, 0, 0, 'a', 'b', 'c', 'd'};
  File n(eight_bad, sizeof(eight_bad));
  Str8 t("old");
  n.getStr8Z(t);
  EXPECT_EQ(t.length(), 0);
  EXPECT_FALSE(n.ok());
}

TEST(FileEncoding, RandomTextsSurviveBothForms) {
  std::mt19937 random(7);
  for (Int round = 0; round < 300; round++) {
    std::u16string text;
    Int length = Int(random() % 40);
    Bool ascii = round % 2;
    // Zero is left out because the Str is built from a terminated string and would end there. The
    // upper bound 0xD7FF stays below the surrogates, so no unpaired half can appear.
    for (Int i = 0; i < length; i++) text += char16_t(ascii ? 1 + random() % 127 : 1 + random() % 0xD7FF);
    Str s(text.c_str());
    File f;
    // Blocks this small make the longer texts cross block boundaries while being written and read.
    f.writeMem(16);
    f.putStr(s).putStr32(s);
    f.pos(0);
    ASSERT_EQ(Chars(f.getStr()), text);
    ASSERT_EQ(Chars(f.getStr32()), text);
    ASSERT_TRUE(f.ok() && f.end());
    // Only ASCII rounds are read into a Str8: other characters may have no place in the code page
    // and would not survive the way back.
    if (ascii) {
      f.pos(0);
      Str8 narrow;
      f.getStr(narrow);
      ASSERT_EQ(Chars(Str(narrow)), text);
    }
  }
}
