#pragma once
// TextRef: a view of characters that either refers to outside text (someone else keeps it
// alive) or owns a copy, with no terminating 0 required. Parsers hand out pieces of a larger
// text as references; a reference that must outlive its source takes an owned copy.
// Comparisons with texts are exact (character codes); 8-bit texts are widened through the
// code page.
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class TextRef {
 public:
  TextRef() = default;
  explicit TextRef(CChar *text, Int length = -1) { set(text, length); }
  explicit TextRef(const Str &text) { set(text); }
  // An owning source is copied into an owned copy; a non-owning one is shared.
  TextRef(const TextRef &src) { *this = src; }
  TextRef &operator=(const TextRef &src);
  ~TextRef() { del(); }

  // Releases owned characters, then refers to text without owning it; a negative length means
  // up to the terminating 0 (measured here, once). A null text gives the empty reference.
  TextRef &set(CChar *text, Int length = -1);
  // Releases owned characters, then owns a copy of exactly the text's characters (the empty
  // text gives the empty reference: null data, length 0).
  TextRef &set(const Str &text);
  // A non-owning reference grows by n characters (the caller vouches that the outside text
  // goes on); an owning one is left as it is.
  TextRef &extend(Int n);
  // Frees owned characters; the reference becomes empty.
  void del();

  Bool owned() const { return owned_; }
  CChar *data() const { return data_; }
  Int length() const { return length_; }

  // The characters in order, leaving out 0 characters.
  operator Str() const;
  // The same into an existing text, which is cleared first and keeps its storage.
  void toStr(Str &text) const;

  // Exact equality: the same length and the same characters. A null text pointer equals the
  // empty reference; a text pointer must end right after the reference's characters.
  Bool operator==(const TextRef &text) const;
  Bool operator==(const Str &text) const;
  Bool operator==(const Str8 &text) const;
  Bool operator==(Char c) const { return length_ == 1 && data_[0] == c; }
  Bool operator==(Char8 c) const;
  Bool operator==(CChar *text) const;
  Bool operator==(CChar8 *text) const;

 private:
  Bool owned_ = false;
  CChar *data_ = nullptr;
  Int length_ = 0;
};

// -1, 0 or 1 by character codes over the reference's length, taking 0 for positions beyond
// the text; when those are all equal, 1 if the text is longer, else 0.
Int Compare(const Str &text, const TextRef &ref);
}  // namespace XN
