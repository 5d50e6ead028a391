#include "cache/CacheRefList.h"

#include "file/File.h"
#include "cache/CacheFiles.h"

namespace XN {
// A name of the 32-bit length form whose characters are all there (the File form itself cuts
// a name short at the end of the file).
static Bool GetName32(File &f, Str &name) {
  UInt word = f.getUInt();
  Long bytes = Long(word & 0x7FFFFFFFu) * (word & 0x80000000u ? 2 : 1);
  if (!f.ok() || bytes > f.left()) return false;
  f.pos(f.pos() - 4);
  f.getStr32(name);
  return f.ok();
}

// Sizes names for count entries of at least min_bytes bytes each, when the file has them.
static Bool SetCount(File &f, Long count, Int min_bytes, Memc<Str> &names) {
  if (!f.ok() || count < 0 || count * min_bytes > f.left()) return false;
  names.setNum(Int(count));
  return true;
}

Bool ReadRefNames(File &f, Memc<Str> &names) {
  if (!SetCount(f, f.getInt(), 4, names)) return false;
  for (Int i = 0; i < names.elms(); i++)
    if (!GetName32(f, names[i])) return false;
  return true;
}

Bool ReadRefIDs(File &f, Memc<Str> &names) {
  UInt version = f.getVarUInt();
  if (version > 1 || !SetCount(f, f.getByte(), version ? 1 : 4, names)) return false;
  for (Int i = 0; i < names.elms(); i++) {
    if (version) {
      UID id;
      f.getIDCompact(id);
      if (id.valid()) names[i] = CacheFileCallsUsed().idName(id);
    } else if (!GetName32(f, names[i])) {
      return false;
    }
  }
  return f.ok();
}

Bool ReadRefSet(File &f, const StrSet &set, Memc<Str> &names) {
  if (!SetCount(f, f.getByte(), 1, names)) return false;
  for (Int i = 0; i < names.elms(); i++) set.getStr(f, names[i]);
  return f.ok();
}
}  // namespace XN
