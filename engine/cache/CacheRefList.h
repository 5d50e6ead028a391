#pragma once
// Lists of cached-resource references (a Memc of a CachePtr type, such as a material palette's
// list) in their three file forms, little-endian:
//   names        Int count (4 bytes), then each element's name relative to a path (putStr32);
//   identifiers  version 1 (a variable-length number), a count byte, then each element's
//                identifier (putIDCompact); the reader also takes version 0: a count byte, then
//                names (getStr32);
//   string set   a count byte, then each element's name by its index in a StrSet (putStr).
// Null entries are saved as the empty name or the zero identifier and load as null.
//
// Loading reads and checks the whole list first: a count beyond what the bytes left can hold,
// a name or identifier cut short, or another version fails, and the list is then deleted (its
// references released) and false returned. Otherwise every name is required from the cache
// (counted; under path where one is given), so a missing resource follows the cache's mode, and
// the old references are released after the new ones are taken. Savers give false, writing
// nothing, for a list longer than a count byte can say in the forms that have one.
#include "cache/CachePtr.h"
#include "file/File.h"
#include "file/StrSet.h"
#include "memory/Memc.h"

namespace XN {
// The readers of the three forms: the names into names; false when the list is refused.
Bool ReadRefNames(File &f, Memc<Str> &names);
Bool ReadRefIDs(File &f, Memc<Str> &names);
Bool ReadRefSet(File &f, const StrSet &set, Memc<Str> &names);
// The most entries of the forms with a count byte.
constexpr Int RefListMaxBytedCount = 255;

// Requires every name into list (or deletes list when read is false); returns read.
template <typename PTR> Bool RequireRefs(Memc<PTR> &list, Bool read, const Memc<Str> &names, CChar *path) {
  if (!read) {
    list.del();
    return false;
  }
  Memc<PTR> loaded;
  loaded.setNum(names.elms());
  for (Int i = 0; i < names.elms(); i++) loaded[i].require(names[i], path);
  list = loaded;
  return true;
}

template <typename PTR> Bool SaveNames(const Memc<PTR> &list, File &f, CChar *path) {
  f.putInt(list.elms());
  for (Int i = 0; i < list.elms(); i++) f.putStr32(Str(list[i].name(path)));
  return f.ok();
}
template <typename PTR> Bool LoadNames(Memc<PTR> &list, File &f, CChar *path) {
  Memc<Str> names;
  return RequireRefs(list, ReadRefNames(f, names), names, path);
}

template <typename PTR> Bool SaveIDs(const Memc<PTR> &list, File &f) {
  if (list.elms() > RefListMaxBytedCount) return false;
  f.putVarUInt(1).putByte(Byte(list.elms()));
  for (Int i = 0; i < list.elms(); i++) f.putIDCompact(list[i].id());
  return f.ok();
}
template <typename PTR> Bool LoadIDs(Memc<PTR> &list, File &f, CChar *path) {
  Memc<Str> names;
  return RequireRefs(list, ReadRefIDs(f, names), names, path);
}

template <typename PTR> Bool SaveSet(const Memc<PTR> &list, File &f, const StrSet &set) {
  if (list.elms() > RefListMaxBytedCount) return false;
  f.putByte(Byte(list.elms()));
  for (Int i = 0; i < list.elms(); i++) set.putStr(f, Str(list[i].name()));
  return f.ok();
}
template <typename PTR> Bool LoadSet(Memc<PTR> &list, File &f, const StrSet &set) {
  Memc<Str> names;
  return RequireRefs(list, ReadRefSet(f, set, names), names, nullptr);
}
}  // namespace XN
