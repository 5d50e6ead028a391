/*
 * Scans shader text character by character, without building a syntax tree. The free functions
 * find or rewrite identifiers in a whole text, while the cursor hands out one token at a time and
 * can step back by restoring its position. Both take a number together with the letters in it, so
 * these never pass for names. Comments and string literals get no special treatment.
 */
#include "shader/ShaderText.h"

namespace XN {
std::set<std::string> ShaderIdentifiers(const std::string &text) {
  std::set<std::string> ids;
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (ShaderIdStart(c)) {
      size_t start = i;
      while (i < text.size() && ShaderIdChar(text[i])) i++;
      ids.insert(text.substr(start, i - start));
    } else if (c >= '0' && c <= '9') {
      while (i < text.size() && (ShaderIdChar(text[i]) || text[i] == '.')) i++;
    } else {
      i++;
    }
  }
  return ids;
}

// Looking at the character before pos rejects tails: in "1e5 x" from 0, e follows a digit and is
// passed over, so the result is 4 and pos becomes 5.
size_t ShaderNextIdentifier(const std::string &text, size_t &pos) {
  while (pos < text.size() && (!ShaderIdStart(text[pos]) || (pos && ShaderIdChar(text[pos - 1])))) pos++;
  if (pos >= text.size()) return std::string::npos;
  size_t start = pos;
  while (pos < text.size() && ShaderIdChar(text[pos])) pos++;
  return start;
}

Bool ShaderIndexToCall(std::string &text, const std::string &name, const std::string &function) {
  std::string out;
  Bool found = false;
  // Text before this offset is already in out. The source stays unchanged during the scan, so
  // offsets into it remain valid.
  size_t copied = 0;
  for (size_t i = 0, start; (start = ShaderNextIdentifier(text, i)) != std::string::npos;) {
    if (text.compare(start, i - start, name)) continue;
    size_t open = i;
    while (open < text.size() && (text[open] == ' ' || text[open] == '\t' || text[open] == '\n' || text[open] == '\r')) open++;
    if (open >= text.size() || text[open] != '[') continue;
    size_t close = open + 1;
    for (Int depth = 1; close < text.size(); close++)
      if (text[close] == '[') {
        depth++;
      } else if (text[close] == ']' && !--depth) {
        break;
      }
    // Without a closing bracket the name is left as it is, and the scan goes on right after it.
    if (close >= text.size()) continue;
    std::string index = text.substr(open + 1, close - open - 1);
    // Nested uses are rewritten first: with name v and function f, v[v[1]] becomes
    // f(int(f(int(1)))).
    ShaderIndexToCall(index, name, function);
    out.append(text, copied, start - copied);
    out += function + "(int(" + index + "))";
    copied = i = close + 1;
    found = true;
  }
  if (found) text = out + text.substr(copied);
  return found;
}

void ShaderCursor::skipBlanks() {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) pos++;
}

Bool ShaderCursor::end() {
  skipBlanks();
  return pos >= text.size();
}

std::string ShaderCursor::next() {
  skipBlanks();
  if (pos >= text.size()) return {};
  size_t start = pos;
  char c = text[pos];
  if (ShaderIdStart(c)) {
    while (pos < text.size() && ShaderIdChar(text[pos])) pos++;
  } else if ((c >= '0' && c <= '9') || c == '.') {
    // A sign belongs to the number only right after e or E, so 1e-5 is one token but 1-5 is three.
    while (pos < text.size() && (ShaderIdChar(text[pos]) || text[pos] == '.' ||
                                 ((text[pos] == '-' || text[pos] == '+') && (text[pos - 1] == 'e' || text[pos - 1] == 'E'))))
      pos++;
  } else {
    pos++;
  }
  return text.substr(start, pos - start);
}

std::string ShaderCursor::peek() {
  size_t keep = pos;
  std::string token = next();
  pos = keep;
  return token;
}

Bool ShaderCursor::accept(const std::string &token) {
  size_t keep = pos;
  if (next() == token) return true;
  // A mismatch also gives back the blanks that next skipped.
  pos = keep;
  return false;
}

Bool ShaderDecimal(const std::string &text, Int &value) {
  // Nine digits give at most 999999999, which fits in 32 bits.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    // On failure value may hold a partial number, such as 12 for "12x", so it counts only when the
    // result is true.
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}
}  // namespace XN
