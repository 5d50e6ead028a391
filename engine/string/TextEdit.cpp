/*
 * Edits and cuts up texts, mostly by walking the input once from start to end. Apart from the
 * in-place replacement, results are built in a fresh text or a cleared list. CharType decides
 * where words begin and end, both for whole-word replacing and for tokenising.
 */
#include "string/TextEdit.h"

#include "string/CharCompare.h"
#include "string/CharType.h"

namespace XN {
namespace {
Bool WordChar(Char c) { return CharType(c) == CT_WORD; }

template <typename C> C *ReplaceInPlace(C *text, C from, C to) {
  if (!text || !from) return text;
  // out never gets ahead of c, since each character read writes at most one: removing '-' from
  // 'a-b' moves 'b' to index 1.
  C *out = text;
  for (C *c = text; *c; c++) {
    if (*c != from) *out++ = *c;
    else if (to) *out++ = to;
  }
  *out = 0;
  return text;
}
}  // namespace

Str Replace(const Str &text, const Str &from, const Str &to, Bool cs, Bool whole_words) {
  Int n = text.length(), m = from.length();
  // An empty from would match everywhere and advance i by 0, so the loop would never end.
  if (!n || !m) return text;
  Bool before = whole_words && WordChar(from[0]);
  Bool after = whole_words && WordChar(from[m - 1]);
  Str out;
  Bool previous_word = false;  // the character copied last is a word character
  for (Int i = 0; i < n;) {
    Int k = 0;
    if (i + m <= n)
      while (k < m && Equal(text[i + k], from[k], cs)) k++;
    // With whole words, 'cat' in 'concat cat' is replaced only at index 7; at index 3 the 'n'
    // before it blocks the match.
    if (k == m && !(before && previous_word) && !(after && WordChar(text[i + m]))) {
      out += to;
      i += m;
      // The next match may follow directly, whatever to ends with: replacing 'a.' by 'b' turns
      // 'a.a.' into 'bb'.
      previous_word = false;
    } else {
      previous_word = WordChar(text[i]);
      out += text[i++];
    }
  }
  return out;
}

Str Replace(const Str &text, Char from, Char to) {
  Str out(text);
  return out.replace(from, to);
}
Char8 *Replace(Char8 *text, Char8 from, Char8 to) { return ReplaceInPlace(text, from, to); }
Char *Replace(Char *text, Char from, Char to) { return ReplaceInPlace(text, from, to); }

void Split(const Memp<Str> &output, const Str &text, Char separator) {
  output.clear();
  Str *piece = &output.New();
  for (Int i = 0; i < text.length(); i++) {
    // piece is renewed with each New(), so no pointer from before the list grew is used.
    if (text[i] == separator) piece = &output.New();
    else *piece += text[i];
  }
}

Memc<Str> Split(const Str &text, Char separator) {
  Memc<Str> pieces;
  Split(pieces, text, separator);
  return pieces;
}

void Tokenize(const Memp<Str> &output, const Str &text) {
  output.clear();
  Str *word = nullptr;  // the word being built
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    switch (CharType(c)) {
      case CT_WORD:
        if (!word) word = &output.New();
        *word += c;
        break;
      case CT_SIGN:
        output.New() = c;
        // The next word character must open a new entry instead of joining the word before the
        // sign.
        word = nullptr;
        break;
      default: word = nullptr; break;
    }
  }
}

Str FixNewLine(const Str &text) {
  Str out;
  if (text.length()) out.reserve(text.length() + 1);
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    // An existing CR LF comes out unchanged: its CR is dropped and its LF brings a new one.
    if (c == '\n') out += u"\r\n";
    else if (c != '\r') out += c;  // the zero character appends nothing
  }
  return out;
}

Str EscapeText(const Str &text) {
  Str out;
  if (text.length()) out.reserve(text.length());
  for (Int i = 0; i < text.length(); i++) {
    Char c = text[i];
    switch (c) {
      // Written as two visible characters, since appending the 0 itself would add nothing.
      case 0: out += u"\\0"; break;
      case '\t': out += u"\\t"; break;
      case '\n': out += u"\\n"; break;
      case '\r': out += u"\\r"; break;
      case '"':
      case '\\':
        out += Char('\\');
        out += c;
        break;
      default: out += c; break;
    }
  }
  return out;
}
}  // namespace XN
