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
#include <string>

#include "memory/Memory.h"
#include "memory/Mems.h"
#include "string/CharTables.h"

namespace XN {
template <typename C, typename Self> class StrBase {
 public:
  StrBase() = default;
  StrBase(const StrBase &s) { build(s.chars(), s.length_); }
  template <typename C2, typename S2> StrBase(const StrBase<C2, S2> &s) { build(static_cast<const C2 *>(s), s.length()); }
  StrBase(const Self &s, Int extra) { buildReserving(s, extra); }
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
  void buildReserving(const Self &s, Int extra) {
    Int length = s.length();
    setCapacity(Long(length) + 1 + (extra > 0 ? extra : 0));
    CopyConverted(chars(), static_cast<const C *>(s), length);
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

  Mems<C> storage_;
  Int length_ = 0;
};
}  // namespace XN
