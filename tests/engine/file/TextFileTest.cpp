// TextFile: marks, the encodings byte by byte, the readers and appending.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileTestSupport.h"
#include "file/TextFile.h"
#include "support/StrText.h"

using namespace XN;
using namespace XNTest;

namespace {
// The bytes a text file in memory holds.
Bytes Written(TextFile &t) { return Contents(t.file); }

// A TextFile reading the bytes (kept alive by the caller) with the mark detected.
void ReadBytesInto(TextFile &t, const Bytes &bytes, Int encoding = -1) { ASSERT_TRUE(t.readMem(bytes.data(), Int(bytes.size()), encoding)); }

// Reads one character at a time until the end, so the result shows the decoded text without the
// word or line rules of the other readers.
std::u16string ReadAllChars(TextFile &t) {
  std::u16string out;
  while (!t.end()) out += t.getChar();
  return out;
}
}  // namespace

TEST(TextFile, MarksAndReading) {
  // The encoding is the one expected from detection, since the loop passes none. Without a
  // complete mark the bytes are 8-bit text, so EF BB 41 gives three characters. A four-byte UTF-8
  // sequence does not fit one 16-bit character and comes out as a single question mark.
  struct Case {
    const char *name;
    Bytes bytes;
    Int encoding;
    std::u16string text;
  } cases[] = {
      {"UTF-8 mark", {0xEF, 0xBB, 0xBF, 0x41}, TEXT_UTF8, u"A"},
      {"broken UTF-8 mark", {0xEF, 0xBB, 0x41}, TEXT_8BIT, u"\u00EF\u00BB\u0041"},
      {"one byte", {0x41}, TEXT_8BIT, u"A"},
      {"UTF-16 mark", {0xFF, 0xFE, 0x61, 0x00, 0xAC, 0x20}, TEXT_UTF16, u"a\u20AC"},
      {"UTF-8 of two and three bytes", {0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, TEXT_UTF8, u"\u00E9\u20AC"},
      {"UTF-8 beyond 16 bits", {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80}, TEXT_UTF8, u"?"},
      {"8-bit through the code page", {0x80, 0xE9}, TEXT_8BIT, u"\u20AC\u00E9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TextFile t;
    ReadBytesInto(t, c.bytes);
    EXPECT_EQ(t.encoding, c.encoding);
    EXPECT_EQ(ReadAllChars(t), c.text);
    // rewind has to return to the first character after the mark; going back to byte 0 would make
    // the mark part of the second reading.
    t.rewind();
    EXPECT_EQ(ReadAllChars(t), c.text);
  }
  TextFile one;
  const Bytes single = {0x41};
  ReadBytesInto(one, single);
  // Moves the underlying file directly, so that detectBOM can be called again by hand. One byte is
  // too short for a mark, and the position must return to 0 or that byte would be lost to the
  // readers.
  one.file.pos(0);
  EXPECT_EQ(one.detectBOM(), TEXT_8BIT);
  EXPECT_EQ(one.file.pos(), 0);
  // A forced encoding still skips the mark.
  TextFile forced;
  const Bytes marked = {0xFF, 0xFE, 0x41, 0x42};
  ReadBytesInto(forced, marked, TEXT_8BIT);
  EXPECT_EQ(forced.encoding, TEXT_8BIT);
  // Read as 8-bit text, 41 and 42 are two letters; as UTF-16 they would have formed one character.
  EXPECT_EQ(ReadAllChars(forced), u"AB");
}

TEST(TextFile, WritingByteTable) {
  // indent picks the style (0 none, 1 tab, 2 three spaces) and depth repeats it, so depth 2 with
  // tabs puts 09 00 twice before the UTF-16 line.
  struct Case {
    const char *name;
    Int encoding, indent, depth;
    std::function<void(TextFile &)> write;
    Bytes expected;
  } cases[] = {
      {"UTF-16 line at depth 2", TEXT_UTF16, 1, 2, [](TextFile &t) { t.putLine(u"ab"); },
       {0xFF, 0xFE, 0x09, 0x00, 0x09, 0x00, 0x61, 0x00, 0x62, 0x00, 0x0D, 0x00, 0x0A, 0x00}},
      {"three-space indentation", TEXT_8BIT, 2, 1, [](TextFile &t) { t.putLine(u"x"); }, {0x20, 0x20, 0x20, 0x78, 0x0D, 0x0A}},
      {"CR dropped, LF to CR LF", TEXT_UTF8_RAW, 1, 0, [](TextFile &t) { t.putText(u"a\r\nb"); }, {0x61, 0x0D, 0x0A, 0x62}},
      {"UTF-8 with its mark", TEXT_UTF8, 1, 0, [](TextFile &t) { t.putText(u"\u00E9\u20AC"); }, {0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
      {"UTF-16 LF to CR LF", TEXT_UTF16, 1, 0, [](TextFile &t) { t.putText(u"\n"); }, {0xFF, 0xFE, 0x0D, 0x00, 0x0A, 0x00}},
      {"8-bit through the code page", TEXT_8BIT, 1, 0, [](TextFile &t) { t.putText(u"\u20AC\n"); }, {0x80, 0x0D, 0x0A}},
      {"without CR LF", TEXT_UTF8_RAW, 1, 0,
       [](TextFile &t) {
         // With crlf off nothing is dropped or added: the text gives 61 0D 0A, putChar gives the
         // lone 0D and endLine a bare 0A. With it on, a CR in a text is dropped and each LF is
         // written as CR LF.
         t.crlf = false;
         t.putText(u"a\r\n").putChar(Char('\r')).endLine();
       },
       {0x61, 0x0D, 0x0A, 0x0D, 0x0A}},
      {"characters", TEXT_UTF8_RAW, 1, 0,
       [](TextFile &t) { t.putChar(Char(0xE9)).putChar(Char8(0xE9)).putChar(Char8('\r')).putChar(Char8('\n')); },
       {0xC3, 0xA9, 0xC3, 0xA9, 0x0D, 0x0A}},
      {"8-bit characters in UTF-16", TEXT_UTF16, 1, 0, [](TextFile &t) { t.putChar(Char8(0x80)); }, {0xFF, 0xFE, 0xAC, 0x20}},
      {"no indentation", TEXT_8BIT, 0, 3, [](TextFile &t) { t.putLine(u"y"); }, {0x79, 0x0D, 0x0A}},
      {"a long text in several puts", TEXT_UTF8_RAW, 1, 0, [](TextFile &t) { t.putText(Str(std::u16string(30000, u'\u20AC').c_str())); },
       [] {
         // Each of the 30000 characters takes three bytes in UTF-8, 90000 in total. The lambda is
         // called on the spot, so the table stores finished bytes.
         Bytes b;
         for (int i = 0; i < 30000; i++) b.insert(b.end(), {0xE2, 0x82, 0xAC});
         return b;
       }()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TextFile t;
    // writeMem comes first because it opens the file that the case then writes to; the mark, where
    // the encoding has one, is part of the expected bytes.
    ASSERT_TRUE(t.writeMem(c.encoding));
    t.indent = c.indent;
    t.depth = c.depth;
    c.write(t);
    EXPECT_EQ(Written(t), c.expected);
  }
}

TEST(TextFile, Readers) {
  const std::string text =
      "  alpha\tbeta\n"
      "x \"a b\" y\n"
      "no quote here\n"
      "  a b \r\n"
      "{ k 1 { x } m 2 }\n";
  // The reader works on these bytes, so they have to outlive its use of them.
  Bytes bytes(text.begin(), text.end());
  TextFile t;
  ReadBytesInto(t, bytes);
  EXPECT_EQ(Chars(t.getWord()), u"alpha");
  EXPECT_EQ(Chars(t.getWord()), u"beta");
  // Passes over the unquoted x to reach the quote and returns the text without its quotes. The y
  // after it is still unread, which is why skipLine follows.
  EXPECT_EQ(Chars(t.getQuoted()), u"a b");
  t.skipLine();
  EXPECT_EQ(Chars(t.getQuoted()), u"");  // no quote: empty, and the line is consumed
  Str line;
  t.getLine(line);
  // Leading spaces and the CR LF are gone, while the trailing space is kept.
  EXPECT_EQ(Chars(line), u"a b ");
  EXPECT_TRUE(t.blockBegin());
  // Leaves the name of the entry in token; the value after it is for the caller to read, here with
  // getInt.
  ASSERT_TRUE(t.nextInBlock());
  EXPECT_EQ(Chars(t.token), u"k");
  EXPECT_EQ(t.getInt(), 1);
  ASSERT_TRUE(t.nextInBlock());  // the nested block is skipped
  EXPECT_EQ(Chars(t.token), u"m");
  EXPECT_EQ(t.getInt(), 2);
  // False here means the closing brace was reached.
  EXPECT_FALSE(t.nextInBlock());
  EXPECT_TRUE(Chars(t.getWord()).empty());
  // At the end of the text it also gives false, so a loop over an unclosed block still ends.
  EXPECT_FALSE(t.nextInBlock());

  const std::string numbers = "3 -4 5 1.5 2.5 3.5 true 7\n  tail\tend\x01 \n";
  Bytes nb(numbers.begin(), numbers.end());
  // The same TextFile is pointed at new bytes, and reading starts over from their beginning.
  ReadBytesInto(t, nb);
  VecI v = t.getVecI();
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, -4);
  EXPECT_EQ(v.z, 5);
  Vec f = t.getVec();
  EXPECT_EQ(f.x, 1.5f);
  EXPECT_EQ(f.y, 2.5f);
  EXPECT_EQ(f.z, 3.5f);
  EXPECT_TRUE(t.getBool());
  EXPECT_EQ(t.getUInt(), 7u);
  Str8 narrow;
  // The line break after 7 is still unread. getLine skips it together with the spaces before
  // "tail", so it does not return an empty line, and it drops the 0x01 but keeps the inner tab.
  t.getLine(narrow);
  EXPECT_EQ(Chars(narrow), "tail\tend ");
  Str all;
  ReadBytesInto(t, nb);
  t.getAll(all);
  // getAll keeps line breaks and leading spaces, unlike getLine, but drops the 0x01 as well.
  EXPECT_EQ(Chars(all), u"3 -4 5 1.5 2.5 3.5 true 7\n  tail\tend \n");
}

TEST(TextFile, AppendKeepsTheEncodingOfTheFile) {
  TempFolder dir;
  Str utf16 = dir.file("u16.txt", {0xFF, 0xFE, 0x61, 0x00});
  TextFile t;
  // The mark already in the file wins over the requested UTF-8, since mixing two encodings would
  // make the file unreadable.
  ASSERT_TRUE(t.append(utf16, TEXT_UTF8));
  EXPECT_EQ(t.encoding, TEXT_UTF16);
  t.putText(u"b");
  // Closes the file, so that the bytes are on disk before ReadBytes looks at them. No second mark
  // is written before the added 62 00.
  t.del();
  EXPECT_EQ(ReadBytes(dir / "u16.txt"), (Bytes{0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00}));
  Str fresh = Name(dir / "new.txt");
  // There is no such file yet, so the requested encoding applies and its mark is written first.
  ASSERT_TRUE(t.append(fresh, TEXT_UTF8));
  t.putLine(u"x");
  t.del();
  EXPECT_EQ(ReadBytes(dir / "new.txt"), (Bytes{0xEF, 0xBB, 0xBF, 0x78, 0x0D, 0x0A}));
  Str plain = dir.file("plain.txt", {0x41});
  // An existing file without a mark counts as 8-bit text whatever is requested, so the euro sign
  // is added as the single byte 0x80.
  ASSERT_TRUE(t.append(plain, TEXT_UTF16));
  EXPECT_EQ(t.encoding, TEXT_8BIT);
  t.putText(u"\u20AC");
  t.del();
  EXPECT_EQ(ReadBytes(dir / "plain.txt"), (Bytes{0x41, 0x80}));
  // Writing and reading a disk file, and copying it whole.
  ASSERT_TRUE(t.write(Name(dir / "w.txt"), TEXT_UTF16));
  t.putLine(u"hi");
  t.del();
  ASSERT_TRUE(t.read(Name(dir / "w.txt")));
  EXPECT_EQ(t.encoding, TEXT_UTF16);
  Str line;
  t.getLine(line);
  EXPECT_EQ(Chars(line), u"hi");
  File copy;
  copy.writeMem();
  // The line has already been read, yet the copy holds the whole file with its mark: copyTo does
  // not start from the reading position.
  EXPECT_TRUE(t.copyTo(copy));
  EXPECT_EQ(Contents(copy), ReadBytes(dir / "w.txt"));
  EXPECT_FALSE(t.read(Name(dir / "none")));
  // A failed read does not keep the UTF-16 of the file before; the encoding falls back to 8-bit.
  EXPECT_EQ(t.encoding, TEXT_8BIT);
}
