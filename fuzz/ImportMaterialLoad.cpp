// Import material records over arbitrary bytes: a record that does not load holds the defaults;
// one that loads saves to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "mesh/ImportMaterial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  ImportMaterial m;
  if (!m.load(f)) {
    for (const Str &t : m.texts)
      if (t.length()) std::abort();
    if (m.cull != 1 || m.flags || m.technique) std::abort();
    return 0;
  }
  SavesAgainUnchanged(m);
  return 0;
}
