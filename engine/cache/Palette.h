#pragma once
// Palettes: terrain cells store a one-byte index into a list of references (materials through
// a CachePtr such as MaterialPtr, or UID values), index 0 meaning none. Entry 0 is the null
// reference (the zero UID) once the palette has any entry; at most 255 entries, so every index
// fits a byte. last remembers the index most recently given for a non-null entry, for runs of
// one value.
#include "memory/Memc.h"

namespace XN {
constexpr Int PaletteMaxEntries = 255;

template <typename T> struct Palette {
  Memc<T> list;
  Int last = 0;
};

// The index of ref, added when missing; -1 when it is missing and the palette is full (the
// palette then stays as it was). A null ref gives 0.
template <typename T> Int PaletteIndex(Palette<T> &palette, const T &ref) {
  Memc<T> &list = palette.list;
  const T null{};
  if (palette.last < list.elms() && list[palette.last] == ref) return palette.last;
  if (list.elms() && ref == null) return 0;
  for (Int n = list.elms() - 1; n >= 0; n--)
    if (list[n] == ref) {
      if (n > 0) palette.last = n;
      return n;
    }
  if (list.elms() >= PaletteMaxEntries) return -1;
  if (!list.elms()) {
    list.add(null);
    if (ref == null) return 0;
  }
  palette.last = list.elms();
  list.add(ref);
  return palette.last;
}

// PaletteIndex with a full palette giving 0 (none).
template <typename T> Int PaletteIndex0(Palette<T> &palette, const T &ref) {
  Int i = PaletteIndex(palette, ref);
  return i < 0 ? 0 : i;
}

// Drops every entry i >= 1 whose used flag is false, keeping the order, and writes to remap
// (one byte per entry) each old index's new index, 0 for the dropped ones. False, with nothing
// changed, when every entry from 1 on is used.
template <typename T> Bool RemoveUnused(Memc<T> &list, const Bool *used, Byte *remap) {
  Int n = list.elms();
  Int i = 1;
  while (i < n && used[i]) i++;
  if (i >= n) return false;
  remap[0] = 0;
  Int next = 1;
  for (Int j = 1; j < n; j++) remap[j] = used[j] ? Byte(next++) : 0;
  for (Int j = n - 1; j >= 1; j--)
    if (!used[j]) list.remove(j, true);
  return true;
}

// Ordered removal of entry i (releasing its reference); entry 0 is never removed.
template <typename T> void RemoveEntry(Memc<T> &list, Int i) {
  if (i != 0) list.remove(i, true);
}
}  // namespace XN
