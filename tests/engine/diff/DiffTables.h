#pragma once
// Edit lists for the text diff tests: built from a table, and written as one readable string
// ("=ab +123 =c": '-' deletion, '+' insertion, '=' equality; characters outside printable ASCII
// as \uXXXX) so that expectations read like the lists they describe.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "diff/TextDiff.h"

namespace XNTest {
// Short names of the three operations, for edit tables.
constexpr XN::Int Del = XN::TextDiff::OP_DELETE, I = XN::TextDiff::OP_INSERT, E = XN::TextDiff::OP_EQUAL;

inline XN::Memx<XN::TextDiff::Piece> Pieces(std::initializer_list<std::pair<XN::Int, const char16_t *>> list) {
  XN::Memx<XN::TextDiff::Piece> pieces;
  for (const auto &p : list) XN::AddPiece(pieces, p.first, XN::Str(p.second));
  return pieces;
}

inline std::string Printable(const XN::Str &text) {
  std::string out;
  for (XN::Int i = 0; i < text.length(); i++) {
    char16_t c = text[i];
    if (c >= 32 && c < 127) {
      out += char(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\u%04X", unsigned(c));
      out += buf;
    }
  }
  return out;
}

inline std::string Describe(const XN::Memx<XN::TextDiff::Piece> &pieces) {
  std::string out;
  for (XN::Int i = 0; i < pieces.elms(); i++) {
    if (i) out += ' ';
    out += pieces[i].op == XN::TextDiff::OP_DELETE ? '-' : pieces[i].op == XN::TextDiff::OP_INSERT ? '+' : '=';
    out += Printable(pieces[i].text);
  }
  return out;
}

// A deterministic generator for the property tests.
struct DiffRandom {
  unsigned long long state;
  explicit DiffRandom(unsigned long long seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  unsigned next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return unsigned(state >> 11);
  }
  int below(int n) { return int(next() % unsigned(n)); }

  // length characters drawn from alphabet.
  std::u16string text(int length, const std::u16string &alphabet) {
    std::u16string s;
    for (; length > 0; length--) s += alphabet[size_t(below(int(alphabet.size())))];
    return s;
  }
  // The text after up to max_edits deletions and insertions of up to max_length characters.
  std::u16string edited(std::u16string s, int max_edits, int max_length, const std::u16string &alphabet) {
    for (int edits = below(max_edits + 1); edits > 0; edits--) {
      size_t at = s.empty() ? 0 : size_t(below(int(s.size())));
      if (below(2)) s.erase(at, size_t(below(max_length + 1)));
      else s.insert(at, text(below(max_length + 1), alphabet));
    }
    return s;
  }
};
}  // namespace XNTest
