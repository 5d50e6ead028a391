/*
 * Numbers identifiers by first use and saves the numbered list.
 */
#include "file/UIDIndexList.h"

#include "file/File.h"

namespace XN {
Int UIDIndexList::index(const UID &id) {
  if (last_ < list_.elms() && list_[last_] == id) return last_;
  if (!list_.elms()) list_.add(UIDZero);
  if (!id.valid()) return last_ = 0;
  for (Int i = 1; i < list_.elms(); i++)
    if (list_[i] == id) return last_ = i;
  // A full list leaves last_ alone, so a refused identifier never becomes the remembered one.
  if (list_.elms() >= MAX_ELMS) return 0;
  list_.add(id);
  return last_ = list_.elms() - 1;
}

Bool UIDIndexList::save(File &f) const {
  f.putVarUInt(0);
  return list_.saveRaw(f);
}
}  // namespace XN
