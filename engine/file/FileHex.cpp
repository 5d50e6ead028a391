/*
 * Sizes the text for all the remaining bytes up front, then fills it from a 4096-byte stack buffer
 * and cuts it to what was written.
 */
#include "file/FileHex.h"

#include "file/File.h"
#include "string/NumberText.h"

namespace XN {
Str TextHex(File &file, Bool prefix) {
  Long left = file.left() > 0 ? file.left() : 0;
  Str s;
  Char *start = s.setExactLength((prefix ? 2 : 0) + 2 * left);
  if (!start) return s;
  Char *out = PutHexPrefix(start, prefix);
  Byte buffer[4096];
  while (left > 0 && !file.end()) {
    Int want = Int(left < Long(sizeof(buffer)) ? left : Long(sizeof(buffer)));
    Long before = file.pos();
    Bool whole = file.get(buffer, want);
    // Counted from the position, so the bytes of a short read still reach the text.
    Int got = Int(file.pos() - before);
    for (Int i = 0; i < got; i++) out = PutHexDigits(out, buffer[i]);
    left -= got;
    if (!whole) break;
  }
  s.cutTo(Int(out - start));
  return s;
}
}  // namespace XN
