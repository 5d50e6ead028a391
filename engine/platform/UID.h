#pragma once
// UID: the engine's 128-bit identifier, four 32-bit words (word 0 first, little-endian within
// words), 16 bytes saved raw. The all-zero UID names nothing. Read as one 128-bit number, word 3
// is the most significant.
//
// Text forms:
//   hexadecimal - 32 upper-case digits, bytes 15 down to 0, high nibble first;
//   code        - "UID(" the four words in decimal joined by ", " ")";
//   file name   - 24 characters of the alphabet "!#^-_0123456789abcdefghijklmnopqrstuvwxyz":
//                 six base-41 digits per word, word 0 first, least significant digit first
//                 (UIDFileName.cpp; EncodeFileName writes any bytes the same way).
// The readers leave the identifier zero on text they do not accept, except fromHex, which
// keeps what it read (see there).
#include "base/Types.h"
#include "memory/Memory.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
struct UID {
  union {
    Byte b[16];
    UInt i[4];
    ULong l[2];
  };

  UID &zero() {
    l[0] = l[1] = 0;
    return *this;
  }
  Bool valid() const { return l[0] || l[1]; }
  Bool operator==(const UID &other) const { return EqualMem(b, other.b, 16); }
  Bool operator!=(const UID &other) const { return !(*this == other); }

  // Fills the 16 bytes from the operating system's random source.
  UID &randomize();

  Str asHex() const;
  // True only for exactly 32 hexadecimal digits (either case). Digit pairs fill byte 15, 14 and
  // so on; reading stops at the first character that is no digit (a pair whose second
  // character is none still gives its byte the first digit as the high nibble), and every byte
  // not filled becomes 0, so a short or bad text leaves the bytes it read.
  Bool fromHex(const Str &text);

  Str asCode() const;
  // Reads "UID(" numbers ")": white characters (tab, LF, CR, space) first, an optional "UID" in
  // any case and white characters after it, '(' and then, by the commas in the rest of the
  // text, 16 numbers (the bytes, each modulo 256), 4 (the words) or 2 (the 64-bit halves,
  // words 0-1 then 2-3); each number by TextValue, converted to unsigned (reals rounded by
  // adding 0.5); after the last one white characters and ')', after which anything may follow.
  Bool fromCode(CChar *text);

  // Reads any form. On a copy: the spaces around it are removed and then one pair of double
  // quotes around it; the text is cut after the first ')', before a double quote that is left,
  // and before the first line feed; the spaces around it are removed again; the hexadecimal
  // form is tried, then the code form, then the file-name form.
  Bool fromText(const Str &text);

  static constexpr Int FileNameLength = 24;
  // Writes the file-name form (lower case) and a terminating 0; returns dest.
  Char *fileName(Char (&dest)[FileNameLength + 1]) const;
  // Reads the file-name form: exactly 24 characters of the alphabet, upper-case letters read as
  // their lower-case forms. On anything else (null, another length, another character, a word
  // above 32 bits) the identifier becomes zero and the result is false.
  Bool fromFileName(CChar *text);
};
static_assert(sizeof(UID) == 16, "UID is saved raw as 16 bytes");

// The zero identifier, which failed look-ups return.
extern const UID UIDZero;

// -1, 0 or 1 comparing the identifiers as unsigned 128-bit numbers (word 3 first); lists of
// identifiers are sorted by it.
Int Compare(const UID &a, const UID &b);

// The identifier named by the base name of path (one trailing separator stepped over), read as
// a file name; UIDZero when it is no such name ("<24 characters>.ext" is not).
UID FileNameID(const Str &path);

// Any bytes in the file-name alphabet: each full group of 4 bytes (a little-endian UInt) as six
// digits, a tail of 1, 2 or 3 bytes as 2, 3 or 5 digits, least significant first. Empty for
// null data or size <= 0. 16 bytes give the UID file-name form.
Str8 EncodeFileName(CPtr data, Int size);
// Reads EncodeFileName's text of exactly size bytes into dest (upper-case letters read as
// lower case). True at once for null dest or size <= 0. False, with dest all zero, when the
// text is not exactly that: another length, a character outside the alphabet, or a group whose
// value does not fit its bytes.
Bool DecodeFileName(const Str8 &text, Ptr dest, Int size);
}  // namespace XN
