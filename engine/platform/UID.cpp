/*
 * Fills, writes and reads 128-bit identifiers through one union, so each text form can use the
 * width that suits it: bytes, words or 64-bit halves. fromText tidies a copy of loose text and
 * then tries the stricter readers in turn.
 */
#include "platform/UID.h"

#include <sys/random.h>

#include <cerrno>

#include "services/ErrorExit.h"
#include "string/NumberText.h"
#include "string/Str8.h"
#include "string/TextSearch.h"
#include "calc/TextValue.h"
#include "string/HexMem.h"

namespace XN {
UID &UID::randomize() {
  // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop carries
  // on from got.
  for (size_t got = 0; got < sizeof(b);) {
    ssize_t n = getrandom(b + got, sizeof(b) - got, 0);
    if (n > 0) got += size_t(n);
    else if (errno != EINTR) ErrorExit(u"Can't get random bytes for an identifier");
  }
  return *this;
}

Str UID::asHex() const {
  NumberTemp temp;
  Str8 text = TextHex(l[1], temp, 16);
  text += TextHex(l[0], temp, 16);
  return text;
}

Bool UID::fromHex(const Str &text) {
  // The pairs decode in reading order into a buffer whose byte k is byte 15 - k.
  Byte read[16];
  Bool ok = TextHexMem(text, read, 16);
  for (Int k = 0; k < 16; k++) b[15 - k] = read[k];
  return ok;
}

Str UID::asCode() const { return Str("UID(") + i[0] + ", " + i[1] + ", " + i[2] + ", " + i[3] + ")"; }

Bool UID::fromCode(CChar *text) {
  zero();
  if (!text) return false;
  text = SkipWhiteChars(text);
  CChar *after = SkipStart(text, u"UID");
  if (after != text) text = SkipWhiteChars(after);
  if (*text++ != '(') return false;
  Int commas = 0;
  for (CChar *t = text; *t; t++) commas += *t == ',';
  Int numbers = commas == 15 ? 16 : commas == 3 ? 4 : commas == 1 ? 2 : 0;
  if (!numbers) return false;
  for (Int k = 0; k < numbers; k++) {
    if (k) text = TextPos(text, Char(','), 0) + 1;
    CalcValue v;
    text = TextValue(text, v, true);
    if (v.type == CVAL_NONE) return zero(), false;
    // The first number goes to byte 0, the reverse of the hexadecimal order.
    if (numbers == 16) b[k] = Byte(v.asUInt());
    else if (numbers == 4) i[k] = v.asUInt();
    else l[k] = v.asULong();
  }
  if (*SkipWhiteChars(text) != ')') return zero(), false;
  return true;
}

// The text without the spaces around it.
static Str TrimSpaces(const Str &text) {
  Int start = 0, end = text.length();
  while (end > start && text[end - 1] == ' ') end--;
  while (start < end && text[start] == ' ') start++;
  return Str(text).clip(end).remove(0, start);
}
// text cut before its first c, or after it with keep.
static void CutAt(Str &text, Char c, Bool keep) {
  Int pos = TextPosI(text, c);
  // keep adds one to the length: "UID(1,2)x" has ')' at 7, and clip(8) leaves "UID(1,2)".
  if (pos >= 0) text.clip(pos + keep);
}

Bool UID::fromText(const Str &text) {
  Str t = TrimSpaces(text);
  if (t.length() >= 2 && t[0] == '"' && t[t.length() - 1] == '"') t.removeLast(1).remove(0, 1);
  // fromCode counts commas to the end of the text, so "UID(1, 2, 3, 4), x" would count four and be
  // refused without this cut.
  CutAt(t, ')', true);
  CutAt(t, '"', false);
  CutAt(t, '\n', false);
  t = TrimSpaces(t);
  // A failed fromHex may leave bytes behind, but fromCode starts by clearing them.
  if (fromHex(t) || fromCode(t) || fromFileName(t)) return true;
  zero();
  return false;
}
}  // namespace XN
