/*
 * Checks the 24-character file-name form of a 128-bit identifier, the byte encoding behind it, the
 * lookup by path and the ordering. Each 32-bit word becomes six base-41 digits, lowest digit
 * first, with word 0 in front. The digits are ! # ^ - _ for 0 to 4, then 0-9 for 5 to 14 and a-z
 * for 15 to 40. Readers start from an identifier filled with sevens, so a result that was never
 * written shows up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/StrText.h"
#include "platform/UID.h"

using namespace XN;
using XNTest::Chars;

namespace {
UID Words(UInt w0, UInt w1, UInt w2, UInt w3) {
  UID id;
  id.i[0] = w0;
  id.i[1] = w1;
  id.i[2] = w2;
  id.i[3] = w3;
  return id;
}
std::u16string FileName(const UID &id) {
  // One more than the name's length for the closing zero, which the conversion to a string on
  // return relies on.
  Char temp[UID::FileNameLength + 1];
  // The function returns the buffer it was given, so a call can be used directly as a string
  // argument.
  EXPECT_EQ(id.fileName(temp), temp);
  return temp;
}
// Widening character by character is enough, as the digits are all ASCII.
std::u16string Wide(const std::string &text) { return std::u16string(text.begin(), text.end()); }
UID Filled() { return Words(7, 7, 7, 7); }  // what a failed read must not leave behind

std::vector<UID> RandomIDs(Int count) {
  // The fixed seed yields the same identifiers on every run, so a failure can be repeated.
  std::mt19937_64 random(20240613);
  std::vector<UID> ids(static_cast<size_t>(count));
  for (UID &id : ids) {
    id.l[0] = random();
    id.l[1] = random();
  }
  return ids;
}
}  // namespace

TEST(UIDFileName, ZeroAndLargestWords) {
  EXPECT_EQ(FileName(UIDZero), std::u16string(24, u'!'));
  EXPECT_FALSE(UIDZero.valid());
  EXPECT_EQ(FileName(Words(1, 2, 3, 4)), u"#!!!!!^!!!!!-!!!!!_!!!!!");
  // v75x^w are the digits 36, 12, 10, 38, 2, 37; weighted with 1, 41, 41^2 up to 41^5 they add up
  // to 4294967295, the largest word.
  EXPECT_EQ(FileName(Words(0xFFFFFFFF, 0, 0, 0)), u"v75x^w" + std::u16string(18, u'!'));
  EXPECT_EQ(FileName(Words(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)), u"v75x^wv75x^wv75x^wv75x^w");
  // 41 is digit 0 then digit 1, hence "!#"; 40 * 41 * 41 puts digit 40, a z, in third place of the
  // last word.
  EXPECT_EQ(FileName(Words(41, 0, 0, 40 * 41 * 41)), u"!#!!!!!!!!!!!!!!!!!!z!!!");

  UID id = Filled();
  EXPECT_TRUE(id.fromFileName(std::u16string(24, u'!').c_str()));
  EXPECT_EQ(id, UIDZero);
  EXPECT_TRUE(id.fromFileName(u"#!!!!!^!!!!!-!!!!!_!!!!!"));
  EXPECT_EQ(id, Words(1, 2, 3, 4));
  EXPECT_TRUE(id.fromFileName(u"v75x^wv75x^wv75x^wv75x^w"));
  EXPECT_EQ(id, Words(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF));
}

TEST(UIDFileName, RandomIdentifiersRoundTrip) {
  for (const UID &id : RandomIDs(2000)) {
    std::u16string name = FileName(id);
    ASSERT_EQ(name.size(), 24u);
    // Without capitals no two names differ only in case, so they stay distinct on a file system
    // that ignores case.
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](Char c) { return c < 128 && !(c >= 'A' && c <= 'Z'); }));
    UID read = Filled();
    EXPECT_TRUE(read.fromFileName(name.c_str()));
    EXPECT_EQ(read, id);
    // the byte encoding of the 16 bytes is the same text, and reads back
    Str8 bytes = EncodeFileName(id.b, 16);
    // Holds because the bytes are taken four at a time as little-endian words, just as the
    // identifier stores them.
    EXPECT_EQ(Wide(Chars(bytes)), name);
    UID decoded = Filled();
    EXPECT_TRUE(DecodeFileName(bytes, decoded.b, 16));
    EXPECT_EQ(decoded, id);
    // upper-case letters read as the same identifier
    std::u16string upper = name;
    for (Char &c : upper)
      if (c >= 'a' && c <= 'z') c = Char(c - 'a' + 'A');
    EXPECT_TRUE(read.fromFileName(upper.c_str()));
    EXPECT_EQ(read, id);
    // The folder is dropped first and the upper-case base name is then read like the lower-case
    // one.
    EXPECT_EQ(FileNameID(Str(("Data/Objects/" + Chars(Str8(upper.c_str()))).c_str())), id);
  }
}

// Every text form, written and read back on its own and through fromText.
TEST(UIDFileName, RandomIdentifiersRoundTripThroughEveryForm) {
  for (const UID &id : RandomIDs(300)) {
    Char temp[UID::FileNameLength + 1];
    // The order matters below: forms[0] is read again as hex and forms[1] as code.
    const Str forms[] = {id.asHex(), id.asCode(), Str(id.fileName(temp))};
    for (const Str &form : forms) {
      SCOPED_TRACE(Chars(Str8(form)));
      UID read = Filled();
      EXPECT_TRUE(read.fromText(form));
      EXPECT_EQ(read, id);
    }
    UID read = Filled();
    EXPECT_TRUE(read.fromHex(forms[0]));
    EXPECT_EQ(read, id);
    read = Filled();
    EXPECT_TRUE(read.fromCode(forms[1]));
    EXPECT_EQ(read, id);
  }
}

TEST(UIDFileName, TextsThatAreNoFileNameGiveZero) {
  const std::u16string good = u"#!!!!!^!!!!!-!!!!!_!!!!!";
  // Some entries sit right at a limit. U+0121 has the low byte 0x21, which is '!', so cutting it
  // to a byte would make it a digit. x75x^w is two more than the largest word, 4294967297, and
  // zzzzzz is 41^6 - 1 = 4750104240.
  const std::u16string bad[] = {
      good + u".",                           // a 25th character
      good + u" ",                           //
      good.substr(0, 23),                    // one short
      u"",                                   //
      u"$" + good.substr(1),                 // a character outside the alphabet
      good.substr(0, 10) + u"~" + good.substr(11),
      u"\u0121" + good.substr(1),            // above 255: never a digit, whatever its low byte
      u"x75x^w" + good.substr(6),            // a first word of 2^32 and more
      u"zzzzzz" + good.substr(6),            //
      good.substr(0, 18) + u"zzzzzz",        // the same in the last word
  };
  for (const std::u16string &text : bad) {
    SCOPED_TRACE(Chars(Str8(Str(text.c_str()))));
    UID id = Filled();
    EXPECT_FALSE(id.fromFileName(text.c_str()));
    // A failed read clears the whole identifier, including the words that were read before the
    // error.
    EXPECT_EQ(id, UIDZero);
  }
  UID id = Filled();
  EXPECT_FALSE(id.fromFileName(nullptr));
  EXPECT_EQ(id, UIDZero);
}

TEST(UIDFileName, FileNameIDReadsTheBaseName) {
  UID id = Words(1, 2, 3, 4);
  EXPECT_EQ(FileNameID(Str(u"Data\\#!!!!!^!!!!!-!!!!!_!!!!!")), id);
  EXPECT_EQ(FileNameID(Str(u"#!!!!!^!!!!!-!!!!!_!!!!!")), id);
  // Both kinds of slash separate folders, and one at the end is ignored, so the name before it
  // still counts.
  EXPECT_EQ(FileNameID(Str(u"a/#!!!!!^!!!!!-!!!!!_!!!!!/")), id);
  // The extension makes the base name longer than 24 characters, so it is no identifier.
  EXPECT_EQ(FileNameID(Str(u"a/#!!!!!^!!!!!-!!!!!_!!!!!.ext")), UIDZero);
  EXPECT_EQ(FileNameID(Str(u"#!!!!!^!!!!!-!!!!!_!!!!!/a")), UIDZero);
  EXPECT_EQ(FileNameID(Str()), UIDZero);
}

TEST(UIDFileName, CompareOrdersByWordThreeFirstUnsigned) {
  struct Case {
    UID a, b;
    Int expected;
  } cases[] = {
      {Words(0, 0, 0, 0), Words(0, 0, 0, 0), 0},
      {Words(1, 2, 3, 4), Words(1, 2, 3, 4), 0},
      {Words(0xFFFFFFFF, 0, 0, 0), Words(0, 0, 0, 1), -1},   // word 3 decides before word 0
      {Words(0, 0, 1, 5), Words(0, 0xFFFFFFFF, 0, 5), 1},    // then word 2 before word 1
      {Words(0, 0, 0, 0x80000000), Words(0, 0, 0, 1), 1},    // unsigned: the high bit is large
      {Words(2, 0, 0, 0), Words(1, 0, 0, 0), 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Compare(c.a, c.b), c.expected);
    // Swapping the arguments must flip the sign, which also pins the results to exactly -1, 0 and
    // 1.
    EXPECT_EQ(Compare(c.b, c.a), -c.expected);
  }
}

TEST(UIDFileName, ByteEncodingLengthsAndRoundTrips) {
  // A null source or a size of zero or less gives an empty text.
  EXPECT_EQ(Chars(EncodeFileName(nullptr, 4)), "");
  Byte bytes[23];
  EXPECT_EQ(Chars(EncodeFileName(bytes, 0)), "");
  EXPECT_EQ(Chars(EncodeFileName(bytes, -3)), "");
  const Byte ff[3] = {0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Chars(EncodeFileName(ff, 1)), "41");     // 255 = 6 * 41 + 9
  EXPECT_EQ(Chars(EncodeFileName(ff, 2)), "czx");    // 65535 = (38 * 41 + 40) * 41 + 17
  // Four digits reach only 41^4 = 2825761, too few for three bytes. The digits 15, 20, 17, 38, 5
  // give 16777215.
  EXPECT_EQ(Chars(EncodeFileName(ff, 3)), "afcx0");  // 16777215, five digits

  std::mt19937 random(7);
  for (Int size = 1; size <= Int(sizeof(bytes)); size++) {
    SCOPED_TRACE(size);
    for (Byte &b : bytes) b = Byte(random());
    Str8 text = EncodeFileName(bytes, size);
    // Four bytes take six characters, and a rest of 1, 2 or 3 bytes takes 2, 3 or 5, looked up in
    // the literal. Size 7 gives 6 + 5 = 11.
    EXPECT_EQ(text.length(), size / 4 * 6 + Int("\0\2\3\5"[size % 4]));
    // One byte larger than the source, because the loop below also decodes with size + 1.
    Byte back[sizeof(bytes) + 1];
    EXPECT_TRUE(DecodeFileName(text, back, size));
    EXPECT_TRUE(std::equal(bytes, bytes + size, back));
    // read with another size, the length check fails and nothing is left behind
    for (Int other : {size - 1, size + 1}) {
      // Size 0 is left out because decoding nothing succeeds.
      if (other <= 0) continue;
      std::fill(std::begin(back), std::end(back), Byte(0xAA));
      EXPECT_FALSE(DecodeFileName(text, back, other));
      // The failed read overwrites the 0xAA filling with zeros.
      EXPECT_TRUE(std::all_of(back, back + other, [](Byte b) { return b == 0; }));
    }
  }
}

TEST(UIDFileName, ByteDecodingRejectsWhatNoEncoderWrites) {
  Byte out[4] = {1, 2, 3, 4};
  EXPECT_TRUE(DecodeFileName(Str8("zz"), nullptr, 1));  // nothing to fill
  // With no target or a size of 0 the text is not judged and the target keeps its bytes.
  EXPECT_TRUE(DecodeFileName(Str8("zz"), out, 0));
  EXPECT_EQ(out[0], 1);
  EXPECT_TRUE(DecodeFileName(Str8("41"), out, 1));
  EXPECT_EQ(out[0], 255);
  // The capital Z counts as z, digit 40, so the sum is 1649.
  EXPECT_FALSE(DecodeFileName(Str8("4Z"), out, 1));  // 9 + 40 * 41 is above a byte
  EXPECT_EQ(out[0], 0);
  EXPECT_TRUE(DecodeFileName(Str8("z!"), out, 1));
  EXPECT_EQ(out[0], 40);
  EXPECT_FALSE(DecodeFileName(Str8("4 "), out, 1));
  EXPECT_FALSE(DecodeFileName(Str8(""), out, 1));
  EXPECT_FALSE(DecodeFileName(Str8("v75x^x"), out, 4));  // 2^32
  EXPECT_TRUE(DecodeFileName(Str8("V75X^W"), out, 4));
  // The AND is 255 only if each of the four bytes is 255.
  EXPECT_EQ(out[0] & out[1] & out[2] & out[3], 255);
}
