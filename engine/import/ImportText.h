#pragma once
// The text of a model file read whole into memory, for the importers that parse text (OBJ,
// ASE): 8-bit text and UTF-8 kept as bytes, UTF-16 turned into UTF-8; names cut from it decode
// by how the file was written.
#include <vector>

#include "string/Str.h"

namespace XN {
struct ImportText {
  std::vector<char> bytes;
  Bool utf8 = false;  // how names decode: UTF-8, or the engine's 8-bit character table
};

// False when the file cannot be opened; a read error ends the text where it stopped.
Bool ImportReadText(const Str &name, ImportText &text);

// The bytes from s to e as a name, control characters (but tabs) left out.
Str ImportTextName(const char *s, const char *e, Bool utf8);
}  // namespace XN
