// TextFile: opening, the byte-order mark, writing and reading characters in each encoding.
#include "file/TextFile.h"

#include "string/OsText.h"
#include "string/CharHelpers.h"
#include "calc/TextValue.h"

namespace XN {
constexpr Int TextPutBuffer = 65536;     // bytes gathered before one File::put
constexpr Int TextMemBlock = 65536;      // block size of a text written to memory
constexpr Int TextLongestUnit = 3;       // bytes of one UTF-16 unit in UTF-8

// Every opening method calls this first, so crlf, indent and depth set before an open are lost;
// callers must set them once the file is open.
void TextFile::reset() {
  crlf = true;
  indent = 1;
  depth = 0;
  encoding = TEXT_8BIT;
  file.del();
}

TextFile &TextFile::del() {
  reset();
  return *this;
}

// Shared last step of the read methods. A forced_encoding of 0 or more wins over the detected one,
// and a negative one means the mark decides.
Bool TextFile::opened(Bool ok, Int forced_encoding) {
  if (!ok) {
    reset();
    return false;
  }
  // Detection runs even when the encoding is forced, because it also moves the file past a
  // byte-order mark; otherwise the mark would be read as text.
  Int detected = detectBOM();
  encoding = forced_encoding >= 0 ? forced_encoding : detected;
  return true;
}

Bool TextFile::read(const Str &name, Cipher *cipher) {
  reset();
  return opened(file.read(name, cipher), -1);
}
Bool TextFile::read(const Str &name, const Pak &pak) {
  reset();
  return opened(file.read(name, pak), -1);
}
Bool TextFile::read(const UID &id, Cipher *cipher) {
  reset();
  return opened(file.read(id, cipher), -1);
}
Bool TextFile::read(const UID &id, const Pak &pak) {
  reset();
  return opened(file.read(id, pak), -1);
}
Bool TextFile::readMem(CPtr data, Int size, Int forced_encoding, Cipher *cipher) {
  reset();
  return opened(file.readMem(data, size, cipher), forced_encoding);
}

// Only these two encodings get a mark. TEXT_8BIT and TEXT_UTF8_RAW write none, so detectBOM
// reports either of them as TEXT_8BIT.
void TextFile::putMark() {
  static constexpr Byte Utf16Mark[] = {0xFF, 0xFE}, Utf8Mark[] = {0xEF, 0xBB, 0xBF};
  if (encoding == TEXT_UTF16) file.put(Utf16Mark, 2);
  else if (encoding == TEXT_UTF8) file.put(Utf8Mark, 3);
}

Bool TextFile::write(const Str &name, Int new_encoding, Cipher *cipher) {
  reset();
  if (!file.write(name, cipher)) return false;
  encoding = new_encoding;
  if (!file.size()) putMark();
  return true;
}

Bool TextFile::writeMem(Int new_encoding, Cipher *cipher) {
  reset();
  if (!file.writeMem(TextMemBlock, cipher)) return false;
  encoding = new_encoding;
  putMark();
  return true;
}

Bool TextFile::append(const Str &name, Int new_encoding, Cipher *cipher) {
  reset();
  Int kept = new_encoding;
  // Text already in the file decides the encoding, so one file does not mix two: new_encoding
  // counts only when the file is empty or cannot be read.
  if (file.readStd(name, cipher) && file.size()) kept = detectBOM();
  // The reading handle is closed before the same name is opened again for appending.
  file.del();
  if (!file.append(name, cipher)) return false;
  encoding = kept;
  if (!file.size()) putMark();
  return true;
}

TextFile &TextFile::rewind() {
  depth = 0;
  file.pos(0);
  // Called only for its move past the mark. The result is dropped so that an encoding forced at
  // opening stays in effect.
  detectBOM();
  return *this;
}

Bool TextFile::copyTo(File &dest) {
  depth = 0;
  // Starts at byte 0, not after the mark, so the copy carries the byte-order mark too.
  file.pos(0);
  return file.copyTo(dest);
}

// Leaves the position just after a recognized mark, or at 0 when two bytes were read and no mark
// was found. The callers depend on this position as much as on the result.
Int TextFile::detectBOM() {
  if (file.size() < 2) return TEXT_8BIT;
  Byte b[2];
  file.get(b, 2);
  if (b[0] == 0xFF && b[1] == 0xFE) return TEXT_UTF16;
  if (b[0] == 0xEF && b[1] == 0xBB && file.getByte() == 0xBF) return TEXT_UTF8;
  file.pos(0);
  return TEXT_8BIT;
}

// The bytes of one 16-bit unit in an encoding of 0-3: 1 through the character tables, 2
// little-endian, or 1-3 of UTF-8. Returns the count.
static Int EncodeTextUnit(Int encoding, Char c, Byte *out) {
  switch (encoding) {
    case TEXT_8BIT: out[0] = Byte(Char16To8(c)); return 1;
    case TEXT_UTF16: out[0] = Byte(c), out[1] = Byte(c >> 8); return 2;
    // Both UTF-8 encodings come here. For example 0x20AC gives E2 82 AC: the top 4 bits, then 6,
    // then 6.
    default:
      if (c < 0x80) {
        out[0] = Byte(c);
        return 1;
      }
      if (c < 0x800) {
        out[0] = Byte(0xC0 | c >> 6), out[1] = Byte(0x80 | (c & 0x3F));
        return 2;
      }
      out[0] = Byte(0xE0 | c >> 12), out[1] = Byte(0x80 | ((c >> 6) & 0x3F)), out[2] = Byte(0x80 | (c & 0x3F));
      return 3;
  }
}

TextFile &TextFile::putText(const Str &text) {
  // The unsigned comparison also turns away a negative encoding, so nothing is written for a value
  // outside the known ones.
  if (UInt(encoding) > TEXT_UTF8_RAW) return *this;
  Byte buffer[TextPutBuffer];
  Int n = 0;
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    // Each line break below gets its own '\r', so one already in the text is dropped; "\r\n" would
    // otherwise go out as two '\r' and a '\n'.
    if (crlf && (c == '\r' || (c == 0 && encoding == TEXT_8BIT))) continue;
    // Keeps 6 bytes free for one pass of the loop. The longest pass writes 4: a line break with
    // its '\r' in UTF-16, or a surrogate pair in UTF-8.
    if (n > TextPutBuffer - 2 * TextLongestUnit) {
      file.put(buffer, n);
      n = 0;
    }
    if (crlf && c == '\n') n += EncodeTextUnit(encoding, '\r', buffer + n);
    // At the last character this reads index length(), so it relies on Str allowing that index.
    Char next = text[i + 1];
    // A surrogate pair becomes one four-byte sequence: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. A half without its partner falls through and is encoded alone in three
    // bytes.
    if (encoding >= TEXT_UTF8 && c >= 0xD800 && c < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
      n += Utf8Sequence(0x10000 + ((UInt(c) - 0xD800) << 10) + (next - 0xDC00), reinterpret_cast<Char8 *>(buffer + n));
      i++;
      continue;
    }
    n += EncodeTextUnit(encoding, c, buffer + n);
  }
  if (n) file.put(buffer, n);
  return *this;
}

TextFile &TextFile::endLine() {
  // Each array starts with the '\r', so without crlf the write begins one unit in and sends only
  // the '\n'.
  static constexpr Byte Wide[] = {0x0D, 0x00, 0x0A, 0x00}, Narrow[] = {0x0D, 0x0A};
  if (encoding == TEXT_UTF16) file.put(crlf ? Wide : Wide + 2, crlf ? 4 : 2);
  else if (UInt(encoding) <= TEXT_UTF8_RAW) file.put(crlf ? Narrow : Narrow + 1, crlf ? 2 : 1);
  return *this;
}

TextFile &TextFile::putIndent() {
  if (indent == 1) {
    for (Int i = 0; i < depth; i++) {
      if (encoding == TEXT_UTF16) file.put(Char8To16('\t'));
      else file.putByte('\t');
    }
  } else if (indent) {
    for (Int i = 0; i < depth; i++) putText(u"   ");
  }
  return *this;
}

TextFile &TextFile::putLine(const Str &text) { return putIndent().putText(text).endLine(); }

// Sees one unit per call, so unlike putText it cannot join the halves of a surrogate pair.
TextFile &TextFile::putChar(Char c) {
  if (c == '\n') return endLine();
  if ((c == '\r' && crlf) || UInt(encoding) > TEXT_UTF8_RAW) return *this;
  Byte bytes[TextLongestUnit];
  // The encoder runs while the arguments are evaluated, so bytes is filled before put reads it.
  file.put(bytes, EncodeTextUnit(encoding, c, bytes));
  return *this;
}

TextFile &TextFile::putChar(Char8 c) {
  if (c == '\n') return endLine();
  if (c == '\r' && crlf) return *this;
  Byte b = Byte(c);
  if (encoding == TEXT_UTF16) {
    file.put(Char8To16(c));
  } else if (encoding == TEXT_UTF8 || encoding == TEXT_UTF8_RAW) {
    if (b < 0x80) file.putByte(b);
    else file.putByte(Byte(0xC0 | b >> 6)).putByte(Byte(0x80 | (b & 0x3F)));
  } else if (encoding == TEXT_8BIT) {
    file.putByte(b);
  }
  return *this;
}

Char TextFile::getChar() {
  switch (encoding) {
    case TEXT_8BIT: return Char8To16(Char8(file.getByte()));
    case TEXT_UTF16: {
      Byte b[2];
      file.get(b, 2);
      return Char(b[0] | b[1] << 8);
    }
    case TEXT_UTF8:
    case TEXT_UTF8_RAW: {
      UInt b1 = file.getByte();
      if (b1 < 0x80) return Char(b1);
      UInt b2 = file.getByte();
      // Bit 0x20 clear in the lead byte means a two-byte sequence: C3 A9 gives (3 << 6) | 0x29 =
      // 0xE9. Bit 0x10, tested next, separates three bytes from four.
      if ((b1 & 0x60) != 0x60) return Char(((b1 & 0x1F) << 6) | (b2 & 0x3F));
      UInt b3 = file.getByte();
      if (!(b1 & 0x10)) return Char(((b1 & 0x0F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F));
      UInt b4 = file.getByte();
      UInt code = ((b1 & 7) << 18) | ((b2 & 0x3F) << 12) | ((b3 & 0x3F) << 6) | (b4 & 0x3F);
      // A code above 0xFFFF does not fit one Char, so a four-byte character is read as a single
      // '?'.
      return code > 0xFFFF ? Char('?') : Char(code);
    }
    default: return 0;
  }
}

// Characters that words, quoted strings and lines ignore: 1-8 and 11-31.
static Bool IgnoredInText(Char c) { return c && c < 32 && c != '\t' && c != '\n'; }

// The result refers to token, which the next word or quoted read overwrites; copy it to keep it.
// It is empty when the text ends or a 0 comes before any word.
const Str &TextFile::getWord() {
  token.clear();
  while (!end()) {
    Char c = getChar();
    if (!c) break;
    if (c == '\t' || c == '\n' || c == ' ') {
      // White space before the first character is skipped; after it, it ends the word and is
      // consumed.
      if (token.length()) break;
    } else if (!IgnoredInText(c)) {
      token += c;
    }
  }
  return token;
}

const Str &TextFile::getQuoted() {
  token.clear();
  for (;;) {
    if (end()) return token;
    Char c = getChar();
    // The opening quote must come before the line ends. Otherwise the result is empty and the line
    // break has been consumed.
    if (!c || c == '\n') return token;
    if (c == '"') break;
  }
  while (!end()) {
    Char c = getChar();
    if (!c || c == '\n' || c == '"') break;
    if (!IgnoredInText(c)) token += c;
  }
  return token;
}

TextFile &TextFile::getLine(Str &line) {
  line.clear();
  while (!end()) {
    Char c = getChar();
    if (c == '\n') break;
    if ((c == ' ' || c == '\t') && !line.length()) continue;
    // Control characters, '\r' included, are dropped here, so CR LF lines come out without their
    // '\r'. Trailing spaces stay.
    if (c >= 32 || c == '\t') line += c;
  }
  return *this;
}

TextFile &TextFile::getLine(Str8 &line) {
  Str wide;
  getLine(wide);
  line.clear();
  for (Int i = 0; i < wide.length(); i++) line += Char16To8(wide[i]);
  return *this;
}

TextFile &TextFile::getAll(Str &text) {
  Long left = file.left();
  if (encoding == TEXT_UTF16) left /= 2;
  // Appends to text, which is not cleared. The bytes left, halved for UTF-16, are an upper bound
  // for the characters to come, since each takes at least that much.
  if (left > 0 && left < 0x7FFFFFFF) text.reserve(text.length() + Int(left));
  while (!end()) {
    Char c = getChar();
    if (c >= 32 || c == '\t' || c == '\n') text += c;
  }
  return *this;
}

TextFile &TextFile::skipLine() {
  while (!end() && getChar() != '\n') {
  }
  return *this;
}

Bool TextFile::blockBegin() {
  while (!end()) {
    getWord();
    // Only the first character is tested, so a brace must start a word: in "name{" it goes
    // unnoticed.
    if (token[0] == '{') return true;
    if (token[0] == '}') return false;
  }
  return false;
}

TextFile &TextFile::skipBlock() {
  // Expects the block's own '{' to be read already. In "a { b } c }" the level goes 1, 0, then -1
  // at the last brace, which ends the loop with that brace consumed.
  for (Int level = 0; !end();) {
    getWord();
    if (token[0] == '{') level++;
    else if (token[0] == '}' && --level < 0) break;
  }
  return *this;
}

// Steps through the words of the current block, leaving each in token. Nested blocks are passed
// over whole, and false means that the closing brace was consumed or the text ended.
Bool TextFile::nextInBlock() {
  while (!end()) {
    getWord();
    if (token[0] == '}') return false;
    if (token[0] != '{') return true;  // a word, or an empty one
    skipBlock();
  }
  return false;
}

Vec2 TextFile::getVec2() {
  // The values are read in declarations because C++ leaves the evaluation order of function
  // arguments open; calls inside Vec2(...) could swap x and y. The same holds for the readers
  // below.
  Flt x = getFlt(), y = getFlt();
  return Vec2(x, y);
}
Vec TextFile::getVec() {
  Flt x = getFlt(), y = getFlt(), z = getFlt();
  return Vec(x, y, z);
}
Vec4 TextFile::getVec4() {
  Flt x = getFlt(), y = getFlt(), z = getFlt(), w = getFlt();
  return Vec4(x, y, z, w);
}
VecI2 TextFile::getVecI2() {
  Int x = getInt(), y = getInt();
  return VecI2(x, y);
}
VecI TextFile::getVecI() {
  Int x = getInt(), y = getInt(), z = getInt();
  return VecI(x, y, z);
}
VecI4 TextFile::getVecI4() {
  Int x = getInt(), y = getInt(), z = getInt(), w = getInt();
  return VecI4(x, y, z, w);
}
}  // namespace XN
