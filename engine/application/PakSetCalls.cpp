// The calls through which start-up adds the executable's own archives: they go to the global
// archive set.
#include <climits>

#include "application/EmbeddedPaks.h"
#include "file/PakSet.h"

namespace XN {
Bool ArchiveSetCalls::addMem(const Byte *data, Long size) {
  return size >= 0 && size <= INT_MAX && Paks.addMemTry(data, Int(size), nullptr, false);
}
void ArchiveSetCalls::rebuild() { Paks.rebuild(); }
void ArchiveSetCalls::del() { Paks.del(); }
}  // namespace XN
