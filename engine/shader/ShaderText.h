#pragma once
// Small text helpers the shader compiler's readers share (declarations, preprocessor, manifest):
// C-like identifiers and a cursor over a statement's tokens. Pure functions, any thread.
#include <set>
#include <string>

#include "base/Types.h"

namespace XN {
inline Bool ShaderIdStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline Bool ShaderIdChar(char c) { return ShaderIdStart(c) || (c >= '0' && c <= '9'); }

// Every identifier of text (numbers' letters, as in 1e5 or 0x1F, are not identifiers).
std::set<std::string> ShaderIdentifiers(const std::string &text);

// The start of the first identifier of text at or after pos (not a tail of an identifier or a
// number), with pos moved past it; npos, with pos at the end, when there is none.
size_t ShaderNextIdentifier(const std::string &text, size_t &pos);

// Rewrites every "name[index]" of text (the identifier name, blanks, then a bracketed index with
// balanced brackets, itself rewritten) into "function(int(index))". False when there was none.
Bool ShaderIndexToCall(std::string &text, const std::string &name, const std::string &function);

// A cursor over C-like tokens of a text: identifiers, numbers, and single punctuation characters.
struct ShaderCursor {
  const std::string &text;
  size_t pos = 0;

  explicit ShaderCursor(const std::string &t, size_t start = 0) : text(t), pos(start) {}
  void skipBlanks();
  Bool end();
  // The next token, consumed; empty at the end.
  std::string next();
  // The next token without consuming it.
  std::string peek();
  // Consumes the token when it is the next one.
  Bool accept(const std::string &token);
};
// Whether text is a whole decimal integer (digits only) and its value (at most 9 digits).
Bool ShaderDecimal(const std::string &text, Int &value);
}  // namespace XN

namespace XN {
// Pieces of composed technique names: letter when on is not 0 (else nothing); the decimal number.
inline std::string TechLetter(Int on, CChar8 *letter) { return on ? letter : ""; }
inline std::string TechNumber(Int n) { return std::to_string(n); }
}  // namespace XN
