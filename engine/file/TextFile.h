#pragma once
// TextFile: text over a File in one of four encodings, taken from the byte-order mark when
// reading and written as a mark when a file is created:
//   TEXT_8BIT     8-bit text through the engine's character tables (Windows-1252, or 1250 for
//                 a Polish user interface); no mark, and the reading of any file without one;
//   TEXT_UTF16    UTF-16 little-endian after FF FE;
//   TEXT_UTF8     UTF-8 after EF BB BF;
//   TEXT_UTF8_RAW UTF-8 without a mark (never detected: such a file reads as TEXT_8BIT).
// Reading offers characters, words, quoted strings, lines, brace blocks and numbers parsed from
// words; writing offers text, characters, line ends (CR LF, or LF when crlf is clear, which
// also keeps CR characters) and indentation by depth. Reads past the end give 0 characters,
// which end words and lines; a failed write clears the File's ok flag.
//
// Text written as UTF-8 turns a surrogate pair into its one 4-byte sequence (other units are
// written one by one, so the file stays valid UTF-8); a 4-byte sequence reads back as '?', as
// characters beyond the 16-bit range always have. Continuation bytes are not validated. A TextFile is used by one thread at a time; it owns its File.
#include "file/File.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Str8.h"
#include "calc/TextValue.h"

namespace XN {
enum TEXT_ENCODING : Int {
  TEXT_8BIT,
  TEXT_UTF16,
  TEXT_UTF8,
  TEXT_UTF8_RAW,
};

class TextFile {
 public:
  Bool crlf = true;  // line ends CR LF (and CR characters dropped from written text)
  Int indent = 1;    // 0 none, 1 a tab per level, anything else three spaces per level
  Int depth = 0;     // the indentation level of putIndent and putLine
  Int encoding = TEXT_8BIT;
  File file;
  Str token;  // the last word or quoted string read

  // Opening. Each first closes the file and resets crlf, indent, depth and encoding; false (and
  // closed) when the File cannot be opened. Reads detect the byte-order mark.
  Bool read(const Str &name, Cipher *cipher = nullptr);  // the archive set, then the disk
  Bool read(const Str &name, const Pak &pak);
  Bool read(const UID &id, Cipher *cipher = nullptr);
  Bool read(const UID &id, const Pak &pak);
  // Borrowed memory; a mark is always skipped. The encoding is the given one when it is 0 or
  // more, else the one the mark names.
  Bool readMem(CPtr data, Int size, Int encoding = -1, Cipher *cipher = nullptr);
  // A disk file created or cut to 0 bytes, or a growing memory buffer, starting with the
  // encoding's mark.
  Bool write(const Str &name, Int encoding = TEXT_UTF8, Cipher *cipher = nullptr);
  Bool writeMem(Int encoding = TEXT_UTF8, Cipher *cipher = nullptr);
  // Continues a disk file in the encoding it has (a file that is not empty and has no mark:
  // TEXT_8BIT); a missing or empty file gets the given encoding and its mark.
  Bool append(const Str &name, Int encoding = TEXT_UTF8, Cipher *cipher = nullptr);
  TextFile &del();
  // Back to the first character: depth 0, the mark skipped again; the encoding stays.
  TextFile &rewind();
  // Depth 0, then everything from byte 0 (the mark included) copied to dest.
  Bool copyTo(File &dest);
  // Reads the mark at the position: the encoding it names (after it), else TEXT_8BIT with the
  // position back at 0. Fewer than 2 bytes: TEXT_8BIT, nothing read.
  Int detectBOM();

  // Writing.
  TextFile &putText(const Str &text);
  TextFile &putLine(const Str &text);  // indentation, text, line end
  TextFile &putIndent();
  TextFile &endLine();
  TextFile &putChar(Char c);
  TextFile &putChar(Char8 c);

  // Reading.
  Bool end() const { return file.end(); }
  Char getChar();
  // The next word: blanks (tab, LF, space) before it are skipped and the one after it is
  // consumed; other control characters are ignored; 0 ends it. Empty at the end.
  const Str &getWord();
  // The text between the next two double quotes on this line; empty when the line (or the
  // text) ends before a quote.
  const Str &getQuoted();
  // The rest of the line without leading blanks and without control characters; the LF is
  // consumed. The Str8 form narrows through the character tables.
  TextFile &getLine(Str &line);
  TextFile &getLine(Str8 &line);
  // Every remaining character of 32 or more, tab and LF.
  TextFile &getAll(Str &text);
  TextFile &skipLine();
  // Brace blocks: blockBegin reads to the next word starting with '{' (true) or '}' (false);
  // nextInBlock gives true for each other word of the block (in token), skipping nested
  // blocks, and false at its closing '}' or the end; skipBlock reads past the end of the
  // current block.
  Bool blockBegin();
  Bool nextInBlock();
  TextFile &skipBlock();

  // Numbers, one word per component.
  Int getInt() { return TextInt(getWord()); }
  UInt getUInt() { return TextUInt(getWord()); }
  Flt getFlt() { return TextFlt(getWord()); }
  Dbl getDbl() { return TextDbl(getWord()); }
  Bool getBool() { return TextBool(getWord()); }
  TextFile &getInt(Int &i) { i = getInt(); return *this; }
  TextFile &getFlt(Flt &f) { f = getFlt(); return *this; }
  TextFile &getDbl(Dbl &d) { d = getDbl(); return *this; }
  Vec2 getVec2();
  Vec getVec();
  Vec4 getVec4();
  VecI2 getVecI2();
  VecI getVecI();
  VecI4 getVecI4();
  TextFile &getVec2(Vec2 &v) { v = getVec2(); return *this; }
  TextFile &getVec(Vec &v) { v = getVec(); return *this; }
  TextFile &getVec4(Vec4 &v) { v = getVec4(); return *this; }
  TextFile &getVecI2(VecI2 &v) { v = getVecI2(); return *this; }
  TextFile &getVecI(VecI &v) { v = getVecI(); return *this; }
  TextFile &getVecI4(VecI4 &v) { v = getVecI4(); return *this; }

 private:
  void reset();
  Bool opened(Bool ok, Int forced_encoding);
  void putMark();
  template <typename Unit> TextFile &putUnits(const Unit *units, Int n);
};
}  // namespace XN
