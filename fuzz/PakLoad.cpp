// Archive headers over arbitrary bytes: an archive is loaded from memory; when it loads, every
// entry is named, looked up by its name, opened and read to its end, and the archive is merged
// by a PakSet, whose elements are named and looked up too. With the low bit of the first byte
// clear the rest of the input is the archive; with it set, the rest is a list of (position,
// value) pairs xor-ed into a small valid archive (a folder with a file, a root file), so the
// checks behind the header see nearly valid tables.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/PakSet.h"

namespace {
// "PAK", version 3: roots "d" (folder; child "f", 4 bytes) and "r" (2 bytes), then the data.
std::vector<uint8_t> ValidArchive() {
  std::vector<uint8_t> out = {'P', 'A', 'K', 0, 3};
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; k++) out.push_back(uint8_t(v >> (8 * k))); };
  u32(2);
  u32(6);
  for (char16_t c : u"d\0r\0f\0") out.push_back(uint8_t(c)), out.push_back(0);
  out.pop_back();  // the literal's own terminator
  out.pop_back();
  u32(3);
  struct Record {
    uint8_t flags;
    uint32_t name, parent, first, num, offset, size;
  } records[] = {{4, 0, 0xFFFFFFFF, 2, 1, 0, 0}, {0, 2, 0xFFFFFFFF, 0, 0, 4, 2}, {0, 4, 0, 0, 0, 0, 4}};
  for (const Record &r : records) {
    out.push_back(r.flags);
    u32(r.name), u32(r.parent), u32(r.first), u32(r.num), u32(r.offset), u32(0), u32(r.size), u32(r.size);
    out.insert(out.end(), 16, 0);  // hash, time, year
  }
  for (uint8_t b : {1, 2, 3, 4, 5, 6}) out.push_back(b);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  std::vector<uint8_t> archive;
  if (data[0] & 1) {
    archive = ValidArchive();
    for (size_t i = 1; i + 1 < size; i += 2) archive[data[i] % archive.size()] ^= data[i + 1];
  } else {
    archive.assign(data + 1, data + size);
  }
  Pak pak;
  if (!pak.loadMem(archive.data(), Int(archive.size()))) {
    if (pak.entries() || pak.rootCount() || ((data[0] & 1) && size < 3)) abort();  // the base must load
    return 0;
  }
  Byte buffer[256];
  for (Int i = 0; i < pak.entries(); i++) {
    pak.find(pak.fullName(i), true);
    File f;
    if (f.readEntry(pak.entry(i), pak)) {
      while (f.getBytes(buffer, Int(sizeof(buffer))) > 0) {
      }
      if (!f.end()) abort();
    }
    pak.totalSize(i, true);
  }
  PakSet set;
  if (!set.addMemTry(archive.data(), Int(archive.size()))) abort();
  for (Int i = 0; i < set.files().elms(); i++) set.find(set.fullName(i));
  return 0;
}
