#pragma once
// UIDIndexList: a list of at most 255 identifiers numbered by their first use, so each index
// fits a byte (the material list of an area's material map). Index 0 is the zero identifier:
// an empty list first gets it as entry 0 when anything is looked up. The list remembers the
// index it found last, which makes runs of one identifier cheap.
#include "base/Types.h"
#include "memory/Memc.h"
#include "platform/UID.h"

namespace XN {
class File;

class UIDIndexList {
 public:
  static constexpr Int MAX_ELMS = 255;

  const Memc<UID> &list() const { return list_; }
  Int elms() const { return list_.elms(); }
  const UID &operator[](Int i) const { return list_[i]; }
  void del() {
    list_.del();
    last_ = 0;
  }

  // The index of id: the one found last when it still holds id; 0 for the zero identifier;
  // else its position, appended when absent and the list is not full; 0 when it is full.
  Int index(const UID &id);

  // Var-uint 0, then the raw list (var-uint count, 16 bytes each); the file's ok flag.
  Bool save(File &f) const;

 private:
  Memc<UID> list_;
  Int last_ = 0;
};
}  // namespace XN
