// File: the string forms. A text is stored as 8-bit bytes unless a character is above 127,
// then as UTF-16 units; the other width converts through the character tables, so a text of
// 0-127 survives a trip between Str and Str8 unchanged. Readers check a stored length against
// the bytes left before they allocate, so damaged data can never ask for a huge text.
#include <type_traits>

#include "file/File.h"
#include "memory/Mems.h"
#include "string/CharTables.h"
#include "string/Str.h"
#include "string/Str8.h"
#include "string/TextCopy.h"
#include "string/Utf8.h"

namespace XN {
constexpr Int TextChunk = 1024;  // characters converted at a time through a stack buffer
constexpr UInt Str32Wide = 0x80000000u;

// The characters of a text class (Char for Str, Char8 for Str8).
template <typename T> using TextChar = std::remove_cvref_t<decltype(T()[0])>;

// Puts count characters of text as units of width To (To = Char: UTF-16).
template <typename To, typename From> static void PutUnits(File &f, const From *text, Int count) {
  if constexpr (std::is_same_v<To, From>) {
    f.putN(text, count);
  } else {
    CharTablesCheck();
    To chunk[TextChunk];
    for (Int done = 0; done < count;) {
      Int n = count - done < TextChunk ? count - done : TextChunk;
      for (Int i = 0; i < n; i++) chunk[i] = CharAs<To>(text[done + i]);
      f.putN(chunk, n);
      done += n;
    }
  }
}

// Reads count stored units of width From into characters of width To.
template <typename To, typename From> static void GetUnits(File &f, To *dest, Int count) {
  if constexpr (std::is_same_v<To, From>) {
    f.getN(dest, count);
  } else {
    CharTablesCheck();
    From chunk[TextChunk];
    for (Int done = 0; done < count;) {
      Int n = count - done < TextChunk ? count - done : TextChunk;
      f.getN(chunk, n);
      for (Int i = 0; i < n; i++) dest[done + i] = CharAs<To>(chunk[i]);
      done += n;
    }
  }
}

template <typename C> File &File::putText(const C *text, Int length, Bool long_length) {
  Bool wide = HasUnicode(text);
  if (long_length) putUInt((wide ? Str32Wide : 0) | UInt(length));
  else putVarInt(wide ? -length : length);
  if (wide) PutUnits<Char>(*this, text, length);
  else PutUnits<Char8>(*this, text, length);
  return *this;
}

File &File::putStr(const Str &text) { return putText<Char>(text, text.length(), false); }
File &File::putStr(const Str8 &text) { return putText<Char8>(text, text.length(), false); }
File &File::putStr(CChar8 *text) { return putText(text, Length(text), false); }
File &File::putStr(CChar *text) { return putText(text, Length(text), false); }
File &File::putStr32(const Str &text) { return putText<Char>(text, text.length(), true); }
File &File::putStr32(const Str8 &text) { return putText<Char8>(text, text.length(), true); }

template <typename C> void File::readUnits(C *dest, Int count, Bool wide) {
  if (wide) GetUnits<C, Char>(*this, dest, count);
  else GetUnits<C, Char8>(*this, dest, count);
}

void File::textMissing() {
  ok_ = false;
  if (position_ < size_) pos(size_);
}

Bool File::storedTextFits(Long count, Bool wide) {
  Long rest = left() > 0 ? left() : 0;
  if (count >= 0 && count < 0x7FFFFFFF && count * (wide ? 2 : 1) <= rest) return true;
  textMissing();
  return false;
}

// A text longer than a text object holds (its characters and terminator in more than 2 GiB,
// possible in files of that size) is refused like a missing one.
template <typename T> void File::readText(T &text, Long count, Bool wide) {
  if (count <= 0) {
    text = T();
    return;
  }
  if ((count + 1) * Long(sizeof(TextChar<T>)) > 0x7FFFFFFF) {
    textMissing();
    text = T();
    return;
  }
  Mems<TextChar<T>> chars;
  chars.setNum(Int(count + 1));
  readUnits(chars.data(), Int(count), wide);
  chars[Int(count)] = 0;
  text = chars.data();
}

// The variable-length form's length: the character count and whether the units are UTF-16.
static Long StoredLength(File &f, Bool &wide) {
  Int length = f.getVarInt();
  wide = length < 0;
  return wide ? -Long(length) : Long(length);
}

template <typename T> File &File::getStrText(T &text) {
  Bool wide;
  Long count = StoredLength(*this, wide);
  if (storedTextFits(count, wide)) readText(text, count, wide);
  if (!ok_) text = T();
  return *this;
}

File &File::getStr(Str &text) { return getStrText(text); }
File &File::getStr(Str8 &text) { return getStrText(text); }
Str File::getStr() {
  Str text;
  getStr(text);
  return text;
}

template <typename C> File &File::getStrInto(C *text, Int max) {
  Bool wide;
  Long count = StoredLength(*this, wide);
  Bool buffer = text && max > 0;
  Int kept = 0;
  if (storedTextFits(count, wide)) {
    kept = buffer ? Int(count < max - 1 ? count : max - 1) : 0;
    readUnits(text, kept, wide);
    pos(position_ + (count - kept) * (wide ? 2 : 1));  // the rest is there: skip it
  }
  if (buffer) text[ok_ ? kept : 0] = 0;
  return *this;
}

File &File::getStr(Char8 *text, Int max) { return getStrInto(text, max); }
File &File::getStr(Char *text, Int max) { return getStrInto(text, max); }

template <typename T> File &File::getStr32Text(T &text) {
  UInt word = getUInt();
  Bool wide = word & Str32Wide;
  Long count = word & ~Str32Wide;
  Long rest = left() > 0 ? left() : 0;
  if (wide) rest /= 2;
  readText(text, count < rest ? count : rest, wide);
  return *this;
}

File &File::getStr32(Str &text) { return getStr32Text(text); }
File &File::getStr32(Str8 &text) { return getStr32Text(text); }
Str File::getStr32() {
  Str text;
  getStr32(text);
  return text;
}

// The legacy forms store count + 1 units, the last the terminator.
template <typename T> File &File::getStrZ(T &text, Bool wide) {
  Long count = getInt();
  if (storedTextFits(count < 0 ? count : count + 1, wide)) {
    readText(text, count, wide);
    skip(wide ? 2 : 1);
  }
  if (!ok_) text = T();
  return *this;
}

File &File::getStrWideZ(Str &text) { return getStrZ(text, true); }
File &File::getStr8Z(Str8 &text) { return getStrZ(text, false); }
}  // namespace XN
