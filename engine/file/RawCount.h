#pragma once
// The test every raw container load makes before it allocates: a count read from a file is
// accepted only when that many elements' bytes are still in the file, so a damaged or hostile
// count can neither overflow a size nor end the program in the out-of-memory stop.
#include "file/File.h"

namespace XN {
inline Bool RawCountFits(const File &f, ULong count, Int elm_size) {
  return f.ok() && count <= 0x7FFFFFFF && count * ULong(elm_size > 0 ? elm_size : 0) <= ULong(f.left() > 0 ? f.left() : 0);
}
}  // namespace XN
