#pragma once
// The engine's text as UTF-8 and back. Each 16-bit unit is encoded on its own (a surrogate pair
// becomes two 3-byte sequences), so every Str survives UTF8 and FromUTF8 unchanged; characters
// above U+FFFF in outside UTF-8 (4-byte sequences) become '?'.
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
// UTF-8 bytes of the text; 0 characters are left out.
Str8 UTF8(const Str &text);
// The text decoded from 0-terminated UTF-8 (null = empty); a decoded 0 ends it. The decoder
// never reads past the terminating 0: a sequence that is cut short or malformed (a lead byte
// without its continuation bytes, a stray continuation byte, a byte that starts no sequence)
// gives one '?', and the byte that broke it (the 0 or any non-continuation byte) is read again
// as the start of what follows.
Str FromUTF8(CChar8 *text);

// Whether any character is 128 or above (null: no).
Bool HasUnicode(const Str8 &text);
Bool HasUnicode(const Str &text);
Bool HasUnicode(CChar8 *text);
Bool HasUnicode(CChar *text);
}  // namespace XN
