/*
 * Judges from the characters alone whether a text looks like a link, an e-mail address or a web
 * address. FindFrom supplies positions, and DotInside builds on it to judge what follows the '@'
 * or the scheme. The link test takes a fixed list of schemes or, when EditorBuild() is true, a run
 * of scheme characters before "://".
 */
#include "platform/AddressChecks.h"

#include <initializer_list>

#include "base/Variant.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr CChar8 *TutorialSchemes[] = {"http://", "https://", "ftp://", "mailto://", "tel://", "fb://", "steam://"};

Bool SchemeChar(Char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

// The index of the first c at or after from, or -1.
Int FindFrom(const Str &text, Char c, Int from) {
  for (Int i = from; i < text.length(); i++)
    if (text[i] == c) return i;
  return -1;
}

// A '.' after from that is not at from and has a character after it.
Bool DotInside(const Str &text, Int from) {
  Int dot = FindFrom(text, '.', from);
  // Just the first '.' counts: in "a@.b.c" it sits at from itself, so the later one cannot make
  // the address pass.
  return dot > from && dot + 1 < text.length();
}
}  // namespace

Bool HasURLScheme(const Str &text) {
  if (!EditorBuild()) {
    for (CChar8 *scheme : TutorialSchemes)
      if (Starts(text, scheme)) return true;
    return false;
  }
  Int i = 0;
  while (SchemeChar(text[i])) i++;
  return text[i] == ':' && text[i + 1] == '/' && text[i + 2] == '/';
}

Bool ValidEmail(const Str &text) {
  Int length = text.length();
  if (length <= 4 || text[0] <= ' ' || text[length - 1] <= ' ') return false;
  Int at = FindFrom(text, '@', 0);
  return at > 0 && FindFrom(text, '@', at + 1) < 0 && DotInside(text, at + 1);
}

Bool ValidURL(const Str &text) {
  for (CChar8 *scheme : {"http://", "https://"}) {
    Int i = 0;
    for (; scheme[i]; i++) {
      Char c = text[i], s = Char(scheme[i]);
      if (c == '\\') c = '/';
      if (c >= 'A' && c <= 'Z') c = Char(c + 32);
      if (c != s) break;
    }
    // scheme[i] is zero here when the whole prefix matched; i is then where the host starts, 7 or
    // 8.
    if (!scheme[i]) return DotInside(text, i);
  }
  return false;
}
}  // namespace XN
