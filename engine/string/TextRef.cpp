/*
 * Keeps a view of characters as a pointer, a length and a flag telling whether the characters must
 * be freed. Both set methods and the destructor go through del(), so owned characters are released
 * before the fields take new values; assignment picks one of the two set methods by the source's
 * flag. Strings take a reference by way of a temporary Str, filled by toStr without the 0
 * characters.
 */
#include "string/TextRef.h"

#include "string/CharTables.h"
#include "string/TextCopy.h"

namespace XN {
namespace {
// The reference's characters against a text of length n (either width, widened).
template <typename S> Bool SameChars(CChar *data, Int length, const S *text, Int n) {
  if (length != n) return false;
  CharTablesCheck();
  for (Int i = 0; i < n; i++)
    if (data[i] != CharAs<Char>(text[i])) return false;
  return true;
}
// The reference's characters against a 0-terminated text, which must end right after them;
// nothing past the text's terminator is read.
template <typename S> Bool SameText(CChar *data, Int length, const S *text) {
  if (!text) return length == 0;
  CharTablesCheck();
  for (Int i = 0; i < length; i++)
    if (!text[i] || CharAs<Char>(text[i]) != data[i]) return false;
  // Reached only when the first length characters are all non-zero, so this index is at most the
  // terminator's.
  return !text[length];
}
}  // namespace

TextRef &TextRef::operator=(const TextRef &src) {
  if (this == &src) return *this;
  // Copied through a Str, so this reference does not depend on how long src lives.
  if (src.owned_) return set(Str(src));
  return set(src.data_, src.length_);
}

TextRef &TextRef::set(CChar *text, Int length) {
  // Frees first, so text must not point into characters this reference owns.
  del();
  if (!text) return *this;
  data_ = text;
  length_ = length < 0 ? Length(text) : length;
  return *this;
}

TextRef &TextRef::set(const Str &text) {
  del();
  Int n = text.length();
  if (n <= 0) return *this;
  // There is no room for a terminating 0; readers must go by length_.
  Char *copy = Alloc<Char>(n);
  CopyN(copy, static_cast<CChar *>(text), n);
  owned_ = true;
  data_ = copy;
  length_ = n;
  return *this;
}

TextRef &TextRef::extend(Int n) {
  if (!owned_) {
    // Summed as a Long and then clamped to the range of an Int: length 5 with n = -8 gives 0.
    Long length = Long(length_) + n;
    length_ = Int(length < 0 ? 0 : length > 0x7FFFFFFF ? 0x7FFFFFFF : length);
  }
  return *this;
}

void TextRef::del() {
  if (owned_) {
    Char *owned = const_cast<Char *>(data_);
    Free(owned);
  }
  owned_ = false;
  data_ = nullptr;
  length_ = 0;
}

TextRef::operator Str() const {
  Str text;
  toStr(text);
  return text;
}

void TextRef::toStr(Str &text) const {
  text.clear();
  Int n = 0;
  // Counting first lets the storage be reserved once: 'a', 0, 'b' needs 2.
  for (Int i = 0; i < length_; i++) n += data_[i] != 0;
  if (!n) return;
  text.reserve(n);
  for (Int i = 0; i < length_; i++) text += data_[i];  // the zero character appends nothing
}

Bool TextRef::operator==(const TextRef &text) const { return SameChars(data_, length_, text.data_, text.length_); }
Bool TextRef::operator==(const Str &text) const { return SameChars(data_, length_, static_cast<CChar *>(text), text.length()); }
Bool TextRef::operator==(const Str8 &text) const {
  return SameChars(data_, length_, static_cast<CChar8 *>(text), text.length());
}
Bool TextRef::operator==(Char8 c) const {
  CharTablesCheck();
  return length_ == 1 && data_[0] == CharAs<Char>(c);
}
Bool TextRef::operator==(CChar *text) const { return SameText(data_, length_, text); }
Bool TextRef::operator==(CChar8 *text) const { return SameText(data_, length_, text); }

Int Compare(const Str &text, const TextRef &ref) {
  for (Int i = 0; i < ref.length(); i++) {
    // 'ab' against 'abc' meets 0 < 'c' at index 2 and gives -1.
    Char a = text[i], b = ref.data()[i];
    if (a != b) return a < b ? -1 : 1;
  }
  return text.length() > ref.length() ? 1 : 0;
}

// Assigning a reference: a Str takes the reference's text by exchanging storage with it (the
// old storage goes with the temporary); a Str8 is assigned it narrowed.
template <typename C, typename Self> Self &StrBase<C, Self>::operator=(const TextRef &ref) {
  // The copy is complete before this string changes, so ref may point into the string's own
  // characters.
  Str text(ref);
  if constexpr (sizeof(C) == sizeof(Char)) {
    Swap<StrBase>(*this, text);
    return self();
  } else {
    return *this = text;
  }
}
template <typename C, typename Self> Self &StrBase<C, Self>::operator+=(const TextRef &ref) { return *this += Str(ref); }

// The two operators are templates defined in a source file, so code elsewhere links against these
// four instantiations.
template Str &StrBase<Char, Str>::operator=(const TextRef &);
template Str8 &StrBase<Char8, Str8>::operator=(const TextRef &);
template Str &StrBase<Char, Str>::operator+=(const TextRef &);
template Str8 &StrBase<Char8, Str8>::operator+=(const TextRef &);
}  // namespace XN
