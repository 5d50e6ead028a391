/*
 * Converts 16-bit text to UTF-8 and back, and tests texts for characters outside ASCII. UTF8 walks
 * the text twice, first to count bytes and then to write them, so the room is reserved once at its
 * exact size. FromUTF8 needs one pass, reserving by the byte count as an upper bound.
 */
#include "string/Utf8.h"

#include <type_traits>

#include "string/OsText.h"
#include "string/TextCopy.h"

namespace XN {
Str8 UTF8(const Str &text) {
  Char8 seq[5];
  Long bytes = 0;
  for (Int i = 0; i < text.length(); i++)
    if (text[i]) bytes += Utf8Sequence(text[i], seq);
  Str8 out;
  if (!bytes) return out;
  // The sum is a Long, as a character can take three bytes; it is checked before the narrowing to
  // Int, with the terminator counted in.
  if (bytes >= 0x7FFFFFFF) OutOfMemory(bytes + 1);
  out.reserve(Int(bytes));
  for (Int i = 0; i < text.length(); i++) {
    if (!text[i]) continue;
    // The terminator makes seq a text that += can append.
    seq[Utf8Sequence(text[i], seq)] = 0;
    out += seq;
  }
  return out;
}

Str FromUTF8(CChar8 *text) {
  Str out;
  if (!text || !*text) return out;
  out.reserve(Length(text));  // never fewer bytes than characters
  const Byte *p = reinterpret_cast<const Byte *>(text);
  for (;;) {
    UInt b = *p;
    if (!b) break;
    p++;
    if (b < 0x80) {
      out += Char(b);
      continue;
    }
    Int more;
    UInt value;
    if (b >= 0xC0 && b < 0xE0) {
      more = 1;
      value = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
      more = 2;
      value = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF8) {
      more = 3;
      value = b & 0x07;
    } else {  // a continuation byte without a lead, or a byte that starts no sequence
      out += Char('?');
      continue;
    }
    // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    for (; more > 0 && (*p & 0xC0) == 0x80; more--) value = value << 6 | (*p++ & 0x3F);
    if (more > 0 || value > 0xFFFF) {  // cut short, or beyond 16 bits
      out += Char('?');
      continue;
    }
    // The bytes C0 80 get here with value 0.
    if (!value) break;  // an over-long 0 ends the text like the terminator
    out += Char(value);
  }
  return out;
}

namespace {
template <typename C> Bool AnyHigh(const C *text, Long n) {
  for (Long i = 0; i < n; i++)
    if (UInt(std::make_unsigned_t<C>(text[i])) >= 128) return true;
  return false;
}
}  // namespace

Bool HasUnicode(const Str8 &text) { return AnyHigh(static_cast<CChar8 *>(text), text.length()); }
Bool HasUnicode(const Str &text) { return AnyHigh(static_cast<CChar *>(text), text.length()); }
Bool HasUnicode(CChar8 *text) { return AnyHigh(text, Length(text)); }
Bool HasUnicode(CChar *text) { return AnyHigh(text, Length(text)); }
}  // namespace XN
