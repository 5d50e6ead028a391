#pragma once
// Text at the operating-system boundary: the engine's UTF-16 text becomes UTF-8 for the OS.
// These work without the heap, so the fatal-error path can use them when memory is gone.
#include "base/Types.h"

namespace XN {
// Converts UTF-16 text (0-terminated, null = empty) to UTF-8 in out, which holds out_size
// bytes including the terminating 0. Surrogate pairs become one 4-byte sequence; a lone
// surrogate becomes U+FFFD. Stops before a character that does not fit whole. Returns the
// number of bytes written, without the terminator; *consumed (when given) receives the number
// of UTF-16 units converted.
Int Utf16ToUtf8(CChar *text, Char8 *out, Int out_size, Int *consumed = nullptr);

// The UTF-8 bytes of one code point (up to 0x10FFFF) written to out: 1 to 4, their count
// returned. A surrogate code unit passed alone is written like any other 3-byte character.
Int Utf8Sequence(UInt code, Char8 *out);

// Writes the whole UTF-8 form of text to a file descriptor, through a stack buffer.
void WriteToFd(int fd, CChar *text);
}  // namespace XN
