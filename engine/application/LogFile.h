#pragma once
// The log's file output: appends texts to a text file in the encoding the file already has.
// A new or empty file gets the UTF-16 little-endian byte-order mark FF FE and UTF-16 text; an
// existing file is continued in UTF-8 after the mark EF BB BF, in UTF-16 after FF FE, and in
// the engine's 8-bit code page without a mark. Carriage returns are dropped and each line feed
// is written as carriage return plus line feed. The mark is written only by the call that
// creates the file (or finds it empty). Callers serialise their calls (the log's lock).
#include "base/Types.h"

namespace XN {
class Str;

// Appends the text to the file of the given name; false when the file cannot be opened or
// written.
Bool AppendLogFile(const Str &name, CChar *text);
}  // namespace XN
