// Import animation records over arbitrary bytes: a record that does not load is empty; one that
// loads saves to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "mesh/ImportAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  ImportAnimation a;
  if (!a.load(f)) {
    if (a.fps != 0 || a.name.length() || a.animation.flags || a.animation.length != 0 || a.animation.bones.elms()) std::abort();
    return 0;
  }
  SavesAgainUnchanged(a);
  return 0;
}
