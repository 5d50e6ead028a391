#pragma once
// What Str (16-bit) and Str8 (8-bit) share: an owned, zero-terminated array of characters
// C, its construction and assignment from texts and characters of either width, character
// access, and the storage rules every text operation follows. Self is the text class itself
// (Str or Str8), so that assignments return it.
//
// Fields: the storage (a Mems of C: data and capacity) and the length. The empty text without
// storage has all three zero; whenever there is storage, length < capacity and
// data[length] == 0, so the data pointer is always a valid text pointer (null = empty).
// Storage rules:
//   exact fit      - texts made from texts get capacity length + 1 (none when empty);
//   fresh fit      - an assignment that does not fit frees the old block first, then takes
//                    exactly length + 1; one that fits reuses the storage and never shrinks it;
//   single char    - assigning one character to a text of capacity < 2 takes capacity 32;
//   reserving copy - a copy made with extra room has capacity length + 1 + extra;
//   append growth  - a text that must grow to take appended text grows to what it needs + 16;
//   char growth    - one that must grow to take one more character grows by 32.
// Characters of the other width are converted through the character tables: a 16-bit
// character the code page cannot hold becomes '?'.
//
// Appending (+=) takes texts of either width, text references, characters, truth values,
// numbers, pointers and vectors; numbers and vectors are written in the engine's one text
// form per type (NumberText.h): integers in plain decimal, Flt with 3 decimals, Dbl with 9,
// Bool as '1' or '0', pointers as "0x" and 16 upper-case hexadecimal digits, vector
// components joined by ", ". Assigning a number, pointer or vector assigns that text.
// Concatenation (+) of the same right sides is in Concat.h.
#include <functional>
#include <string>

#include "memory/Memory.h"
#include "memory/Mems.h"
#include "string/CharTables.h"
#include "string/TextVector.h"

namespace XN {
class TextRef;

template <typename C, typename Self> class StrBase {
 public:
  StrBase() = default;
  StrBase(const StrBase &s) { build(s.chars(), s.length_); }
  template <typename C2, typename S2> StrBase(const StrBase<C2, S2> &s) { build(static_cast<const C2 *>(s), s.length()); }
  // Reserving copies: capacity length + 1 + extra, always terminated (the other width is
  // converted).
  StrBase(const Self &s, Int extra) { buildReserving(static_cast<const C *>(s), s.length(), extra); }
  template <typename C2, typename S2>
    requires(sizeof(C2) != sizeof(C))
  StrBase(const StrBase<C2, S2> &s, Int extra) {
    buildReserving(static_cast<const C2 *>(s), s.length(), extra);
  }
  StrBase(CChar8 *text) { build(text, TextLength(text)); }
  StrBase(CChar *text) { build(text, TextLength(text)); }
  StrBase(Char8 c) { buildChar(c); }
  StrBase(Char c) { buildChar(c); }

  StrBase &operator=(const StrBase &s) {
    assign(s.chars(), s.length_);
    return *this;
  }
  template <typename C2, typename S2> Self &operator=(const StrBase<C2, S2> &s) {
    assign(static_cast<const C2 *>(s), s.length());
    return self();
  }
  Self &operator=(CChar8 *text) {
    assign(text, TextLength(text));
    return self();
  }
  Self &operator=(CChar *text) {
    assign(text, TextLength(text));
    return self();
  }
  Self &operator=(Char8 c) {
    assignChar(c);
    return self();
  }
  Self &operator=(Char c) {
    assignChar(c);
    return self();
  }
  Self &operator=(Bool b) { return *this = Char8(b ? '1' : '0'); }
  // The number's text assigned as a text.
  Self &operator=(SByte v);
  Self &operator=(Byte v);
  Self &operator=(Int v);
  Self &operator=(UInt v);
  Self &operator=(Long v);
  Self &operator=(ULong v);
  Self &operator=(Flt v);
  Self &operator=(Dbl v);
  Self &operator=(CPtr p);
  // The first component's text assigned, the others appended after ", ".
  template <TextVector V> Self &operator=(const V &v) {
    EachComponent(v, [this](auto c, Bool first) {
      if (first) {
        *this = c;
      } else {
        *this += ", ";
        *this += c;
      }
    });
    return self();
  }
  // The reference's characters without its 0 characters (TextRef.h).
  Self &operator=(const TextRef &ref);

  // Appending a text: nothing for an empty or null text; otherwise append growth. A text that
  // lies inside the own characters (the object itself, or a pointer into it) is read from its
  // new place when the storage grows, so a text can be extended by a piece of itself.
  template <typename C2, typename S2> Self &operator+=(const StrBase<C2, S2> &s) {
    return appendText(static_cast<const C2 *>(s), s.length());
  }
  Self &operator+=(CChar8 *text) { return appendText(text, TextLength(text)); }
  Self &operator+=(CChar *text) { return appendText(text, TextLength(text)); }
  Self &operator+=(const TextRef &ref);
  // Appending one character: nothing for the zero character; otherwise character growth.
  Self &operator+=(Char8 c) { return appendChar(c); }
  Self &operator+=(Char c) { return appendChar(c); }
  Self &operator+=(Bool b) { return appendChar(Char8(b ? '1' : '0')); }
  // Appending a number's or pointer's text (as a text append).
  Self &operator+=(SByte v);
  Self &operator+=(Byte v);
  Self &operator+=(Int v);
  Self &operator+=(UInt v);
  Self &operator+=(Long v);
  Self &operator+=(ULong v);
  Self &operator+=(Flt v);
  Self &operator+=(Dbl v);
  Self &operator+=(CPtr p);
  // Each component's text, and ", " between them, as separate appends.
  template <TextVector V> Self &operator+=(const V &v) {
    EachComponent(v, [this](auto c, Bool first) {
      if (!first) *this += ", ";
      *this += c;
    });
    return self();
  }

  // Editing in place.
  // Shortens the text to at most n characters (n below 0 counts as 0).
  Self &clip(Int n) {
    if (n < length_) cutTo(n > 0 ? n : 0);
    return self();
  }
  // Inserts text at pos (clamped to 0..length); the capacity becomes at least the new length + 1.
  Self &insert(Int pos, const StrBase &text) {
    Int added = text.length_;
    if (added <= 0) return self();
    if (&text == this) return insert(pos, StrBase(text));
    if (pos < 0) pos = 0;
    if (pos > length_) pos = length_;
    Long needed = Long(length_) + added + 1;
    if (capacity() < needed) grow(needed);
    C *d = chars();
    CopyN(d + pos + added, d + pos, length_ - pos + 1);  // the tail and the terminator
    CopyN(d + pos, text.chars(), added);
    length_ += added;
    return self();
  }
  // Removes up to n characters from pos; a negative pos shortens n by as much and starts at 0.
  Self &remove(Int pos, Int n) {
    Long count = n;
    if (pos < 0) {
      count += pos;
      pos = 0;
    }
    if (count > Long(length_) - pos) count = Long(length_) - pos;
    if (count <= 0) return self();
    C *d = chars();
    CopyN(d + pos, d + pos + count, Int(length_ - pos - count + 1));
    length_ -= Int(count);
    return self();
  }
  // Removes the last n characters (all when n is larger).
  Self &removeLast(Int n) {
    if (n > 0) cutTo(n < length_ ? length_ - n : 0);
    return self();
  }
  // Every from becomes to, or is removed when to is 0; nothing when from is 0 or equals to.
  Self &replace(C from, C to) {
    if (!from || from == to) return self();
    C *d = chars();
    Int kept = 0;
    for (Int i = 0; i < length_; i++) {
      if (d[i] != from) d[kept++] = d[i];
      else if (to) d[kept++] = to;
    }
    cutTo(kept);
    return self();
  }
  // Appends n line feeds unless the text is empty or already ends with one.
  Self &line(Int n = 1) {
    if (length_ && chars()[length_ - 1] != '\n')
      for (; n > 0; n--) *this += C('\n');
    return self();
  }
  // Appends n spaces unless the text is empty or ends with a line feed or a space.
  Self &space(Int n = 1) {
    if (length_ && chars()[length_ - 1] != '\n' && chars()[length_ - 1] != ' ')
      for (; n > 0; n--) *this += C(' ');
    return self();
  }
  // on: appends a backslash unless the text is empty or already ends with a separator ('/' or
  // backslash); off: removes one trailing separator unless it is the only character.
  Self &tailSlash(Bool on) {
    Bool slash = length_ && (chars()[length_ - 1] == '/' || chars()[length_ - 1] == '\\');
    if (on) {
      if (length_ && !slash) *this += C('\\');
    } else if (slash && length_ > 1) {
      cutTo(length_ - 1);
    }
    return self();
  }
  // Makes the capacity at least n + 1 characters, keeping the text.
  Self &reserve(Int n) {
    if (capacity() < Long(n) + 1) grow(Long(n) + 1);
    return self();
  }
  Self &reverse() {
    C *d = chars();
    for (Int i = 0, j = length_ - 1; i < j; i++, j--) {
      C c = d[i];
      d[i] = d[j];
      d[j] = c;
    }
    return self();
  }
  // Length 0, storage kept.
  Self &clear() {
    empty();
    return self();
  }
  // Frees the storage.
  Self &del() {
    storage_.del();
    length_ = 0;
    return self();
  }

  Int length() const { return length_; }
  Int capacity() const { return storage_.elms(); }
  // Character i; 0 for every index outside the text, negative ones included. Never stops.
  C operator[](Int i) const { return UInt(i) < UInt(length_) ? storage_.data()[i] : C(0); }
  // The text pointer: the data itself, null for the empty text without storage.
  operator const C *() const { return storage_.data(); }

 protected:
  C *chars() const { return storage_.data(); }

  // Makes the text exactly length characters long (uninitialised, for the caller to write)
  // in storage of exactly length + 1, terminated; no storage when length <= 0.
  C *setExactLength(Long length) {
    storage_.del();
    length_ = 0;
    if (length <= 0) return nullptr;
    setCapacity(length + 1);
    length_ = Int(length);
    chars()[length_] = 0;
    return chars();
  }
  // Shortens the text to length characters (0 <= length <= the current length).
  void cutTo(Int length) {
    length_ = length;
    if (capacity()) chars()[length_] = 0;
  }
  // Append growth, before appending added characters: when length + added + 1 does not fit,
  // the capacity becomes that plus 16, contents kept.
  void growForAppend(Int added) {
    Long needed = Long(length_) + (added > 0 ? added : 0) + 1;
    if (capacity() < needed) grow(needed + 16);
  }
  // Single-character growth, before appending one character: when length + 1 >= capacity,
  // the capacity grows by 32, contents kept.
  void growForChar() {
    if (length_ + 1 >= capacity()) grow(Long(capacity()) + 32);
  }

 private:
  Self &self() { return static_cast<Self &>(*this); }

  // Length of a text pointer (0 for null); a text too long for a Str's Int length is an
  // allocation that cannot be made.
  template <typename S> static Int TextLength(const S *text) {
    if (!text) return 0;
    size_t length = std::char_traits<S>::length(text);
    if (length >= 0x7FFFFFFF) OutOfMemory(Long(length + 1) * Long(sizeof(C)));
    return Int(length);
  }
  template <typename S> static C Convert(S c) {
    if constexpr (sizeof(S) != sizeof(C)) CharTablesCheck();
    return CharAs<C>(c);
  }
  template <typename S> static void CopyConverted(C *dest, const S *src, Int count) {
    if constexpr (sizeof(S) == sizeof(C)) {
      CopyN(dest, src, count);
    } else {
      CharTablesCheck();
      for (Int i = 0; i < count; i++) dest[i] = CharAs<C>(src[i]);
    }
  }

  void setCapacity(Long capacity) {
    if (capacity > 0x7FFFFFFF) OutOfMemory(capacity * Long(sizeof(C)));
    storage_.setNum(Int(capacity));
  }
  void grow(Long capacity) {
    setCapacity(capacity);
    chars()[length_] = 0;  // a text that had no storage gets its terminator
  }
  void empty() {
    if (capacity()) chars()[0] = 0;
    length_ = 0;
  }

  // Exact fit: length + 1 characters copied or converted, terminator included.
  template <typename S> void build(const S *text, Int length) {
    if (length <= 0) return;
    setCapacity(Long(length) + 1);
    CopyConverted(chars(), text, length + 1);
    length_ = length;
  }
  template <typename S> void buildReserving(const S *text, Int length, Int extra) {
    setCapacity(Long(length) + 1 + (extra > 0 ? extra : 0));
    CopyConverted(chars(), text, length);
    chars()[length] = 0;
    length_ = length;
  }
  template <typename S> void buildChar(S c) {
    C converted = Convert(c);
    if (!converted) return;
    setCapacity(2);
    chars()[0] = converted;
    chars()[1] = 0;
    length_ = 1;
  }

  // Fresh fit. A text of the same width that starts at the own data is left alone; one that
  // lies further inside the own characters fits and is moved down in place.
  template <typename S> void assign(const S *text, Int length) {
    if constexpr (sizeof(S) == sizeof(C))
      if (text == chars()) return;
    if (length <= 0) {
      empty();
      return;
    }
    if (capacity() < length + 1) {
      storage_.del();
      setCapacity(Long(length) + 1);
    }
    CopyConverted(chars(), text, length + 1);
    length_ = length;
  }
  template <typename S> void assignChar(S c) {
    C converted = Convert(c);
    if (!converted) {
      empty();
      return;
    }
    if (capacity() < 2) setCapacity(32);
    chars()[0] = converted;
    chars()[1] = 0;
    length_ = 1;
  }

  template <typename S> Self &appendText(const S *text, Int added) {
    if (added <= 0) return self();
    Long inside = -1;  // the text's offset in the own characters
    if constexpr (sizeof(S) == sizeof(C)) {
      std::less<const C *> before;
      if (chars() && !before(text, chars()) && before(text, chars() + length_)) inside = text - chars();
    }
    growForAppend(added);
    if constexpr (sizeof(S) == sizeof(C))
      if (inside >= 0) text = chars() + inside;
    CopyConverted(chars() + length_, text, added);
    length_ += added;
    chars()[length_] = 0;
    return self();
  }
  template <typename S> Self &appendChar(S c) {
    C converted = Convert(c);
    if (!converted) return self();
    growForChar();
    chars()[length_++] = converted;
    chars()[length_] = 0;
    return self();
  }

  Mems<C> storage_;
  Int length_ = 0;
};
}  // namespace XN

#include "string/Concat.h"
