#pragma once
// BoneMap: the compact copy of a skeleton's bone list (names and parents only) that a skinned
// mesh keeps with its vertices: vertex bone indices refer to positions in the map, and remap
// translates them by name to the bones of another (or an edited) skeleton. Entries keep the
// skeleton's order, parents first; parent 255 is none. The map owns its entries and names;
// copying copies both. Not shared between threads while it changes.
#include "memory/Memp.h"
#include "memory/Mems.h"

namespace XN {
class File;
struct Skeleton;

class BoneMap {
 public:
  BoneMap() = default;
  BoneMap(const BoneMap &) = default;
  BoneMap &operator=(const BoneMap &) = default;
  BoneMap(BoneMap &&src) noexcept { swap(src); }
  BoneMap &operator=(BoneMap &&src) noexcept {
    swap(src);
    return *this;
  }
  void swap(BoneMap &other) noexcept {
    Swap(entries_, other.entries_);  // the arrays hold no pointer into themselves
    Swap(names_, other.names_);
  }

  Int count() const { return entries_.elms(); }
  void del();
  // One entry per bone of skel, in order, with its parent and name.
  void create(const Skeleton &skel);
  // The name of entry i, null for i outside the entries.
  CChar8 *name(Int i) const;
  Byte parent(Int i) const { return UInt(i) < UInt(count()) ? entries_[i].parent : Byte(255); }
  // Bytes of the names block: every name with its terminator (0 without entries).
  Int namesSize() const { return names_.elms(); }
  // Same bone count, and per entry the bone's parent and its name (without case).
  Bool same(const Skeleton &skel) const;
  // old_to_new gets one byte per entry: the highest-index bone of skel with the entry's name
  // (without case); an entry with an empty or missing name takes its parent's result, or 255
  // without a parent listed before it.
  void remap(const Skeleton &skel, const Memp<Byte> &old_to_new) const;
  // The entry named src (the last such, without case) takes the name dest; false for none.
  Bool rename(CChar8 *src, CChar8 *dest);
  // The entries in their new order: old_to_new[old] is the new index, 255 drops the entry.
  // New indices no entry maps to become entries with an empty name; an entry whose parent was
  // dropped (or lies beyond the table) gets parent 255.
  void reorder(const Memp<Byte> &old_to_new);

  // The compact file form (variable-length counts and offsets) and the older one with 32-bit
  // fields. Loads check every count, offset and name against the bytes there and leave the map
  // empty and return false on bad data or a short read; saves return the file's state.
  Bool save(File &f) const;
  Bool load(File &f);
  Bool saveOld(File &f) const;
  Bool loadOld(File &f);

 private:
  struct Entry {
    Byte parent;
    Int nameOffset;  // into names_
  };
  Mems<Entry> entries_;
  Mems<Char8> names_;

  // Rebuilds the entries and names from parallel lists of parents and names.
  void build(const Byte *parents, CChar8 *const *names, Int n);
  Bool read(File &f, Bool old);
};
}  // namespace XN
