/*
 * Looks at a stored length before File acts on it, and passes floats through a small stack buffer
 * so that values that are not finite never reach the caller's fields.
 */
#include "file/CheckedRead.h"

#include <cmath>

#include "file/File.h"
#include "string/Str.h"

namespace XN {
Bool ReadWholeStr32(File &f, Str &text) {
  text.clear();
  UInt word = 0;
  f.get(word);
  Long units = word & 0x7FFFFFFF, bytes = units * ((word >> 31) ? 2 : 1);
  if (!f.ok() || bytes > f.left()) {
    f.pos(f.size());
    return false;
  }
  // Steps back over the 4 length bytes, since getStr32 reads them again itself.
  f.pos(f.pos() - 4);
  f.getStr32(text);
  return f.ok();
}

Bool ReadFiniteFlts(File &f, Flt *fields, Int n) {
  Flt read[16];
  for (Int done = 0; done < n;) {
    Int step = n - done < 16 ? n - done : 16;
    if (!f.get(read, Int(step * sizeof(Flt)))) return false;
    for (Int i = 0; i < step; i++)
      if (std::isfinite(read[i])) fields[done + i] = read[i];
    done += step;
  }
  return true;
}
}  // namespace XN
