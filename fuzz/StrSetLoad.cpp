// StrSet::load over arbitrary bytes. A first byte from 0x80 up loads the rest as they are (the
// header's checks); a lower one builds a header whose count and data size fit the input and
// offsets mostly inside the data from the input's bytes (the checks of offsets and terminators).
// A load either fails with an empty set or gives a set whose every name can be read, saved again
// to the same bytes and written and read back through the index form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "file/StrSet.h"
#include "string/TextCompare.h"

namespace {
void Put32(std::vector<uint8_t> &bytes, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> Plausible(const uint8_t *data, size_t size) {
  size_t count = data[0] % 16, rest = size - 1;
  if (4 * count > rest) count = rest / 4;
  uint32_t data_size = uint32_t(rest - 4 * count);
  std::vector<uint8_t> bytes = {0, uint8_t(data[0] >> 4 & 3)};
  Put32(bytes, uint32_t(count));
  Put32(bytes, data_size);
  for (size_t i = 0; i < count; i++) {
    const uint8_t *o = data + 1 + 4 * i;
    Put32(bytes, (uint32_t(o[0] | o[1] << 8) % (data_size + 1)) | (o[3] & 0x80u) << 24);
  }
  bytes.insert(bytes.end(), data + 1 + 4 * count, data + size);
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  std::vector<uint8_t> bytes = data[0] >= 0x80 ? std::vector<uint8_t>(data + 1, data + size) : Plausible(data, size);
  XN::File f(bytes.data(), XN::Int(bytes.size()));
  XN::StrSet set;
  if (!set.load(f)) {
    if (set.elms() != 0 || set.elm(0).length()) abort();
    return 0;
  }
  XN::Long used = f.pos();
  XN::File saved;
  saved.writeMem();
  if (!set.save(saved)) abort();
  // The same bytes, where the input wrote the version in its one-byte form and no other flags.
  if (bytes[0] == 0 && bytes[1] <= 3 &&
      (saved.size() != used || std::memcmp(saved.memData(), bytes.data(), size_t(used))))
    abort();
  for (XN::Int i = 0; i <= set.elms(); i++) {
    XN::Str name = set.elm(i);
    XN::File index;
    index.writeMem();
    set.putStr(index, name);
    XN::File back(index.memData(), XN::Int(index.size()));
    XN::Str read = set.getStr(back);
    // A set read from outside may be unsorted or hold equal names: the name found may be another
    // one that compares equal.
    XN::Int same = set.paths() ? XN::ComparePath(read, name, set.caseSensitive())
                               : XN::Compare(read, name, set.caseSensitive());
    if (same != 0 || !back.ok() || !back.end()) abort();
  }
  return 0;
}
