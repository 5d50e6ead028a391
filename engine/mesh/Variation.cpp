/*
 * Resets and copies technique pointers, and converts a mesh's list of variation ids and names
 * between one packed block and editable records. The accessors find everything by arithmetic from
 * count_, since the names start right behind the last entry, so count_ and data_ must change
 * together. fromRecords lays the block out and toRecords reads it back through id and name.
 */
#include "mesh/Variation.h"

#include "math/Random.h"
#include "memory/Memory.h"
#include "mesh/Material.h"
#include "string/TextCopy.h"

namespace XN {
void Variation::del() {
  material.clear();
  clearTechniques();
}

void Variation::clearTechniques() {
  for (ShaderTech *&t : technique) t = nullptr;
  forwardSet = nullptr;
  blendLightSet = nullptr;
}

void Variation::copyTechniques(const Variation &src) {
  for (Int i = 0; i < RENDER_MODES; i++) technique[i] = src.technique[i];
  forwardSet = src.forwardSet;
  blendLightSet = src.blendLightSet;
}
}  // namespace XN

namespace XN {
UInt NewVariationId() {
  UInt id;
  // Zero is drawn again because fromRecords takes an id of 0 as not yet assigned.
  do id = GlobalRandom.next();
  while (!id);
  return id;
}

UInt VariationList::id(Int i) const {
  UInt v;
  Copy(&v, data_.data() + Long(i) * EntrySize, 4);
  return v;
}

CChar8 *VariationList::name(Int i) const {
  Int ofs;
  Copy(&ofs, data_.data() + Long(i) * EntrySize + 4, 4);
  return reinterpret_cast<CChar8 *>(data_.data() + Long(count_) * EntrySize + ofs);
}

Int VariationList::namesSize() const {
  if (!count_) return 0;
  Int ofs;
  Copy(&ofs, data_.data() + Long(count_ - 1) * EntrySize + 4, 4);
  // With names "ab" and "c" the offsets are 0 and 3, so the size is 3 + 1 + 1 = 5.
  return ofs + Length(name(count_ - 1)) + 1;
}

void VariationList::toRecords(Memc<VariationRecord> &records) const {
  records.clear();
  records.New();
  for (Int i = 0; i < count_; i++) {
    VariationRecord &r = records.New();
    r.id = id(i);
    r.name = name(i);
  }
}

void VariationList::fromRecords(Memc<VariationRecord> &records) {
  Int n = records.elms() > 1 ? records.elms() - 1 : 0;
  Long names = 0;
  for (Int k = 1; k <= n; k++) names += records[k].name.length() + 1;
  data_.setNum(Int(Long(n) * EntrySize + names));
  count_ = n;
  // The pointers are taken only after setNum, which may move the block.
  Byte *entry = data_.data(), *text = entry + Long(n) * EntrySize;
  Int ofs = 0;
  for (Int k = 1; k <= n; k++, entry += EntrySize) {
    VariationRecord &r = records[k];
    if (!r.id) r.id = NewVariationId();
    Copy(entry, &r.id, 4);
    Copy(entry + 4, &ofs, 4);
    Int len = r.name.length();
    Copy(text + ofs, static_cast<CChar8 *>(r.name), len);
    text[ofs + len] = 0;
    ofs += len + 1;
  }
}
}  // namespace XN
