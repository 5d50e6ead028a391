// "AreaPath" payloads over arbitrary bytes: a grid that does not load is empty; one that loads
// has every cell blocked, unlabelled or below groups and every link's regions below groups, and
// saves to bytes that load and save again unchanged.
#include <cstdint>
#include <cstdlib>

#include "SavesAgain.h"
#include "file/File.h"
#include "game/AreaPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  AreaPath p;
  if (!p.load(f)) {
    if (p.resolution() || p.groups() || p.links().elms() || p.changed()) std::abort();
    return 0;
  }
  for (Int y = 0; y < p.resolution(); y++)
    for (Int x = 0; x < p.resolution(); x++)
      if (p.cell(x, y) < AreaPath::Unlabelled && p.cell(x, y) >= p.groups()) std::abort();
  for (const AreaPathLink &l : p.links())
    if (l.low >= p.groups() || l.high >= p.groups()) std::abort();
  SavesAgainUnchanged(p);
  return 0;
}
