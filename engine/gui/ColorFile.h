#pragma once
// Colours as older files stored them: four bytes r, g, b, a, or b, g, r, a. A short read gives
// zeros for what is missing (the File's ok is cleared).
#include "file/File.h"
#include "math/Color.h"

namespace XN {
inline Color ReadFileColor(File &f, Bool bgra) {
  Byte c[4];
  f.get(c);
  return bgra ? Color(c[2], c[1], c[0], c[3]) : Color(c[0], c[1], c[2], c[3]);
}
}  // namespace XN
