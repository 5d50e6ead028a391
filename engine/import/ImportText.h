#pragma once
// The text of a model file read whole into memory, for the importers that parse text (OBJ,
// ASE): 8-bit text and UTF-8 kept as bytes, UTF-16 turned into UTF-8; names cut from it decode
// by how the file was written.
#include <memory>

#include "string/Str.h"

namespace XN {
struct ImportText {
  std::unique_ptr<char[]> bytes;  // not zeroed first: large files are read straight into it
  size_t size = 0;
  Bool utf8 = false;  // how names decode: UTF-8, or the engine's 8-bit character table

  const char *begin() const { return bytes.get(); }
  const char *end() const { return bytes.get() + size; }
};

// False when the file cannot be opened; a read error ends the text where it stopped.
Bool ImportReadText(const Str &name, ImportText &text);

// The bytes from s to e as a name, control characters (but tabs) left out.
Str ImportTextName(const char *s, const char *e, Bool utf8);
}  // namespace XN
