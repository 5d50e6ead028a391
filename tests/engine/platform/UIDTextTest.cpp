/*
 * Checks the text forms of an identifier: 32 hex digits, the code form with decimal numbers in
 * parentheses, and fromText, which accepts either of them or the file-name form. Hex runs from
 * byte 15 down to byte 0, while the code form starts with word 0, so the same value looks reversed
 * between them. Readers start from an identifier with every byte set, which exposes bytes they
 * leave alone. On failure fromHex keeps what it read so far, whereas fromCode and fromText leave
 * zero.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/calc/CalcTesting.h"
#include "platform/UID.h"

using namespace XN;

namespace {
// The identifier of words 0-1 (low) and 2-3 (high).
UID Halves(ULong low, ULong high) {
  UID id;
  id.l[0] = low;
  id.l[1] = high;
  return id;
}
// The words in order, as the code form writes them.
std::string Code(const UID &id) { return Narrow(id.asCode()); }
// An identifier with every byte set, so that a reader must overwrite all of them.
UID AllEE() {
  UID id;
  for (Byte &b : id.b) b = 0xEE;
  return id;
}
}  // namespace

TEST(UIDText, HexLayout) {
  // The high half comes first: its word 3 is 1 and its word 2 is 0, followed by 16 zeros for the
  // low half.
  EXPECT_EQ(Narrow(Halves(0, 0x100000000).asHex()), "0000000100000000" + std::string(16, '0'));
  EXPECT_EQ(Narrow(Halves(0x7766554433221100, 0xFFEEDDCCBBAA9988).asHex()), "FFEEDDCCBBAA99887766554433221100");
  EXPECT_EQ(Narrow(Halves(0, 0).asHex()), std::string(32, '0'));
}

TEST(UIDText, HexReading) {
  UID id = AllEE();
  EXPECT_TRUE(id.fromHex(Str("ffeeddccbbaa99887766554433221100")));  // lower case
  EXPECT_EQ(id, Halves(0x7766554433221100, 0xFFEEDDCCBBAA9988));

  // 31 digits: the 15 complete pairs fill bytes 15 to 1, the last digit is byte 0's high half.
  id = AllEE();
  EXPECT_FALSE(id.fromHex(Str("FFEEDDCCBBAA9988776655443322117")));
  EXPECT_EQ(id, Halves(0x7766554433221170, 0xFFEEDDCCBBAA9988));
  id = AllEE();
  EXPECT_FALSE(id.fromHex(Str("FFEEDDCCBBAA998877665544332211")));  // 30 digits: byte 0 is 0
  EXPECT_EQ(id.b[0], 0);
  EXPECT_EQ(id.b[1], 0x11);

  id = AllEE();
  // All bytes are right, yet the result is false, since success needs exactly 32 digits.
  EXPECT_FALSE(id.fromHex(Str("FFEEDDCCBBAA998877665544332211009")));  // 33: all 16 bytes read
  EXPECT_EQ(id, Halves(0x7766554433221100, 0xFFEEDDCCBBAA9988));
  id = AllEE();
  EXPECT_FALSE(id.fromHex(Str("FFEEx0CCBBAA99887766554433221100")));  // stops at the bad pair
  // Bytes 15 and 14 were read before the bad pair; the others are zero and not the old 0xEE.
  EXPECT_EQ(id, Halves(0, 0xFFEE000000000000));
  id = AllEE();
  EXPECT_FALSE(id.fromHex(Str()));
  EXPECT_FALSE(id.valid());
}

TEST(UIDText, CodeForms) {
  // 0x200000001 holds word 0 = 1 in its low part and word 1 = 2 in its high part.
  EXPECT_EQ(Code(Halves(0x200000001, 0x400000003)), "UID(1, 2, 3, 4)");
  EXPECT_EQ(Code(Halves(0, 0)), "UID(0, 0, 0, 0)");
  EXPECT_EQ(Code(Halves(4294967295u, 7)), "UID(4294967295, 0, 7, 0)");

  UID id = AllEE();
  // The name before the parenthesis may be in either case or missing; how many numbers follow
  // decides whether they are halves, words or bytes.
  EXPECT_TRUE(id.fromCode(u"uid(1, 2, 3, 4)"));
  EXPECT_EQ(Code(id), "UID(1, 2, 3, 4)");
  EXPECT_TRUE(id.fromCode(u"(1,2)"));  // the two 64-bit halves
  EXPECT_TRUE(id.l[0] == 1 && id.l[1] == 2);
  EXPECT_TRUE(id.fromCode(u" \t\r\nUID \n( 1 , 2 , 3 , 4 \t) and more"));
  EXPECT_EQ(Code(id), "UID(1, 2, 3, 4)");
  // 271 is 256 + 15, so byte 15 becomes 15.
  EXPECT_TRUE(id.fromCode(u"(0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,271)"));  // bytes, modulo 256
  for (Int k = 0; k < 15; k++) EXPECT_EQ(id.b[k], k);
  EXPECT_EQ(id.b[15], 15);
  // 1.6 + 0.5 = 2.1 is cut to 2, and 0x10 is read as hex 16.
  EXPECT_TRUE(id.fromCode(u"UID(1.6, -1, 0x10, 0)"));  // reals add 0.5; -1 wraps
  EXPECT_EQ(Code(id), "UID(2, 4294967295, 16, 0)");
  // The largest 64-bit value must arrive exactly; a double could not hold it.
  EXPECT_TRUE(id.fromCode(u"(18446744073709551615, 1000)"));
  EXPECT_TRUE(id.l[0] == 18446744073709551615ull && id.l[1] == 1000);

  // Wrong count, missing or wrong bracket, empty argument, unknown word and other name all fail.
  // Words after the closing parenthesis were accepted above, but a comma there is not.
  const char16_t *bad[] = {u"UID(1,2,3)", u"UID(1, 2, 3, 4", u"UID[1, 2, 3, 4]", u"UID(1, , 3, 4)", u"UID(1, 2, 3, x)",
                           u"UIDX(1, 2, 3, 4)", u"(1, 2, 3, 4) ,", u"", u"1, 2, 3, 4"};
  for (const char16_t *text : bad) {
    id = AllEE();
    EXPECT_FALSE(id.fromCode(text)) << Narrow(text);
    EXPECT_FALSE(id.valid()) << Narrow(text);
  }
  EXPECT_FALSE(id.fromCode(nullptr));
}

TEST(UIDText, AnyForm) {
  UID id = AllEE();
  EXPECT_TRUE(id.fromText(Str("  0123456789ABCDEF0123456789ABCDEF  ")));
  EXPECT_EQ(Narrow(id.asHex()), "0123456789ABCDEF0123456789ABCDEF");

  // 2309737967 is 0x89ABCDEF, 19088743 is 0x01234567 and 81985529216486895 is 0x0123456789ABCDEF.
  // Both halves are equal, so each line must give the same hex text.
  const char *good[] = {
      "\"0123456789ABCDEF0123456789ABCDEF\"",  // one pair of quotes is removed
      "  \" 0123456789ABCDEF0123456789ABCDEF \" ",
      "0123456789ABCDEF0123456789ABCDEF\nnext line",
      "0123456789ABCDEF0123456789ABCDEF\" trailing",
      "UID(2309737967, 19088743, 2309737967, 19088743) // the same",
      "\"UID(2309737967, 19088743, 2309737967, 19088743)\"",
      "(2309737967, 19088743, 2309737967, 19088743)",
      "(81985529216486895, 81985529216486895)",
  };
  for (const char *text : good) {
    id = AllEE();
    EXPECT_TRUE(id.fromText(Str(text))) << text;
    EXPECT_EQ(Narrow(id.asHex()), "0123456789ABCDEF0123456789ABCDEF") << text;
  }

  // The file-name form is tried last.
  id = AllEE();
  EXPECT_TRUE(id.fromText(Str(" \"#!!!!!^!!!!!-!!!!!_!!!!!\" ")));
  EXPECT_EQ(Code(id), "UID(1, 2, 3, 4)");

  // An opening quote needs its closing one, though a stray quote after the digits is accepted
  // above. Spaces in front are skipped, but a tab is not.
  const char *bad[] = {"", "\"", "\"\"", "\"0123456789ABCDEF0123456789ABCDEF", "0123456789ABCDEF0123456789ABCDE",
                       "0123456789ABCDEF0123456789ABCDEx", "\t0123456789ABCDEF0123456789ABCDEF", "UID(1, 2, 3)", "hello"};
  for (const char *text : bad) {
    id = AllEE();
    EXPECT_FALSE(id.fromText(Str(text))) << text;
    EXPECT_FALSE(id.valid()) << text;  // unlike fromHex, nothing of a partial read is left
  }
}

TEST(UIDText, RoundTrips) {
  std::set<std::string> seen;
  for (int k = 0; k < 100; k++) {
    UID id;
    id.randomize();
    EXPECT_TRUE(id.valid());
    // insert reports false for a text already in the set, so a repeated identifier fails here.
    EXPECT_TRUE(seen.insert(Narrow(id.asHex())).second);  // distinct
    UID back = AllEE();
    EXPECT_TRUE(back.fromHex(id.asHex()));
    EXPECT_EQ(back, id);
    back = AllEE();
    EXPECT_TRUE(back.fromCode(id.asCode()));
    EXPECT_EQ(back, id);
    back = AllEE();
    // Adds the quotes and outer spaces that fromText has to strip before it reads the code form.
    EXPECT_TRUE(back.fromText(Str(" \"") + id.asCode() + "\" "));
    EXPECT_EQ(back, id);
    Char name[UID::FileNameLength + 1];
    back = AllEE();
    EXPECT_TRUE(back.fromText(Str(id.fileName(name))));
    EXPECT_EQ(back, id);
  }
}
