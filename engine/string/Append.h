#pragma once
// Appending a text to the zero-terminated text in a fixed-size buffer, converting between the
// widths through the character tables. size is the number of characters the buffer at dest
// holds, terminator included; the result always fits in it with its terminator. A buffer that
// is already full (or holds no terminator within size), and a null src, are left unchanged;
// a null dest gives null. Returns dest.
#include "base/Types.h"

namespace XN {
Char8 *Append(Char8 *dest, CChar8 *src, Int size);
Char8 *Append(Char8 *dest, CChar *src, Int size);  // narrowed: '?' for what the code page lacks
Char *Append(Char *dest, CChar8 *src, Int size);   // widened
Char *Append(Char *dest, CChar *src, Int size);
}  // namespace XN
