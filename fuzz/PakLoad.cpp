// Archive headers over arbitrary bytes: an archive is loaded from memory; when it loads, every
// entry is named, looked up by its name, opened and read to its end, and the archive is merged
// by a PakSet, whose elements are named and looked up too. The input's first byte picks the
// version written in front of the rest when its low bit is set, so the record readers of every
// version see data past the magic.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/PakSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> archive;
  if (data[0] & 1) archive = {'P', 'A', 'K', 0, uint8_t((data[0] >> 1) % 4)};
  archive.insert(archive.end(), data + 1, data + size);
  Pak pak;
  if (!pak.loadMem(archive.data(), Int(archive.size()))) {
    if (pak.entries() || pak.rootCount()) abort();
    return 0;
  }
  Byte buffer[256];
  for (Int i = 0; i < pak.entries(); i++) {
    const PakFile &e = pak.entry(i);
    Str name = pak.fullName(i);
    pak.find(name, true);
    File f;
    if (f.readEntry(e, pak)) {
      while (f.getBytes(buffer, Int(sizeof(buffer))) > 0) {
      }
      if (!f.end()) abort();
    }
    pak.totalSize(i, true);
  }
  PakSet set;
  if (!set.addMemTry(archive.data(), Int(archive.size()))) abort();
  for (Int i = 0; i < set.files().elms(); i++)
    set.find(set.fullName(i));
  return 0;
}
