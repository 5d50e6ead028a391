// The VariationList block of the mesh body.
#include <cstring>

#include "file/File.h"
#include "memory/Memory.h"
#include "mesh/Variation.h"

namespace XN {
Bool VariationList::save(File &f) const {
  f.putVarUInt(UInt(count_));
  if (!count_) return f.ok();
  Int names = namesSize();
  f.putVarUInt(UInt(names));
  for (Int i = 0; i < count_; i++) {
    Int ofs;
    std::memcpy(&ofs, data_.data() + Long(i) * EntrySize + 4, 4);
    // The offset is 4 bytes in memory but of variable length here, so entries are written field by
    // field.
    f.putUInt(id(i)).putVarUInt(UInt(ofs));
  }
  f.put(data_.data() + Long(count_) * EntrySize, names);
  return f.ok();
}

Bool VariationList::load(File &f) {
  del();
  Long n = f.getVarUInt();
  if (!f.ok()) return false;
  if (!n) return true;
  Long names = f.getVarUInt();
  // Each entry takes at least 5 bytes.
  if (!f.ok() || n * 5 + names > f.left()) return false;
  // The check above bounds this allocation by the bytes really there: with 100 left, at most 20
  // entries pass, taking 160 bytes.
  data_.setNum(Int(n * EntrySize + names));
  Byte *text = data_.data() + n * EntrySize;
  for (Long i = 0; i < n; i++) {
    UInt id = f.getUInt(), ofs = f.getVarUInt();
    std::memcpy(data_.data() + i * EntrySize, &id, 4);
    std::memcpy(data_.data() + i * EntrySize + 4, &ofs, 4);
  }
  f.get(text, Int(names));
  Bool ok = f.ok();
  for (Long i = 0; i < n && ok; i++) {
    UInt ofs;
    std::memcpy(&ofs, data_.data() + i * EntrySize + 4, 4);
    // The range test must come first, as it keeps names - ofs positive: with 5 name bytes, offset
    // 5 fails, while offset 3 searches the last 2 for a zero.
    ok = ofs < names && std::memchr(text + ofs, 0, size_t(names - ofs));
  }
  if (!ok) {
    data_.del();
    return false;
  }
  // Set only after every check, so a failed load keeps the count of 0 from del.
  count_ = Int(n);
  return true;
}
}  // namespace XN
