#pragma once
// Enum: a named enumeration whose elements carry a name and a UID. Data files refer to
// elements by id (stable across renames and reorderings), code by name or index; two index
// orders kept next to the elements answer both look-ups by binary search. Names are 8-bit
// text in the engine's code page, at most 63 characters.
//
// "ENUM" file (little-endian): the magic "ENUM", the version as a variable-length unsigned
// (0, 1 or 2 read; 2 written), then
//   2: the name as a variable-length string, the count (variable-length), per element its
//      name in the same form and the 16-byte id, then 2 x count Int32 orders;
//   1: as 2 with names in the 32-bit-length form;
//   0: 1 ignored byte, a 64-byte name, an Int32 count, count 64-byte names, count x 4 ignored
//      bytes; ids are the MD5 digests of the names and the orders are computed.
// Orders: the element indices by name (case-insensitive Compare), then by id (an unsigned
// 128-bit number, word 3 most significant). Loading checks counts and name lengths against the
// bytes left before allocating, and rebuilds stored orders that are not permutations of the
// indices in sorted order, so look-ups stay inside the elements. A failed load leaves the
// enumeration empty.
//
// Threads: read-only once loaded; look-ups take no lock. Enums, the global cache named "Enum",
// loads enumerations by file name under its own lock; the application's delete empties it.
#include "cache/Cache.h"
#include "file/File.h"
#include "memory/Memp.h"
#include "memory/Mems.h"
#include "platform/UID.h"
#include "string/Str.h"

namespace XN {
constexpr Int EnumNameSize = 64;  // characters of an element or enumeration name with its 0

struct EnumElm {
  Char8 name[EnumNameSize] = {};
  UID id;

  EnumElm() { id.zero(); }
  // Copies at most 63 characters (16-bit text through the character tables) and the 0.
  EnumElm &setName(CChar8 *text);
  EnumElm &setName(CChar *text);
};

class Enum {
 public:
  Enum() = default;
  Enum(const Enum &) = default;
  Enum &operator=(const Enum &) = default;

  Enum &del();
  // The name (cut to 63 characters) and copies of the elements in the given order; orders built.
  Enum &create(const Str &name, const Memp<EnumElm> &elements);

  Bool load(File &f);
  // The archive set first, then the disk; empty and false when the file cannot be opened.
  Bool load(const Str &name);
  // load; on failure the program stops with "Can't load enum \"name\"".
  void loadOrExit(const Str &name);
  // The version-2 stream; f's ok flag.
  Bool save(File &f) const;
  // Writes a sibling "name@new" and renames it over name, so a failed save keeps the previous
  // file (the sibling is deleted).
  Bool save(const Str &name) const;
  // The C declaration as a UTF-8 text file with its mark, CR LF line ends and tab indentation:
  // a rule line, "enum NAME", "{", a tab, each element's name and "," in stored order, "};" and
  // the rule line again, saved through a sibling "name@new" renamed over name (FileReplace.h).
  // False, with the previous file kept, when name is a read-only file, the file cannot be
  // created or a write or the flush fails.
  Bool exportHeader(const Str &name) const;

  // Element indices; -1 when absent, for a null or empty name, the zero id or key 0.
  Int find(CChar8 *name) const;
  Int find(CChar *name) const;
  Int find(const UID &id) const;
  Int findKey(UInt key) const;  // the element whose id's word 3 is key
  // find; -1 stops the program with "Element \"X\" not found in enum \"Y\"" (X the name or the
  // id in 32 hex digits, Y the name Enums holds this enumeration under, else empty).
  Int findOrExit(CChar8 *name) const;
  Int findOrExit(CChar *name) const;
  Int findOrExit(const UID &id) const;

  CChar8 *name() const { return name_; }
  Int elms() const { return elms_.elms(); }
  // Null, the zero id or 0 for an index that is not an element's.
  EnumElm *elm(Int i) { return UInt(i) < UInt(elms()) ? &elms_[i] : nullptr; }
  const EnumElm *elm(Int i) const { return UInt(i) < UInt(elms()) ? &elms_[i] : nullptr; }
  const UID &elmID(Int i) const;
  UInt elmKey(Int i) const { return UInt(i) < UInt(elms()) ? elms_[i].id.i[3] : 0; }
  // The stored orders: by name, by id.
  const Int *nameOrder() const { return order_.data(); }
  const Int *idOrder() const { return order_.data() + elms(); }

  // Rebuilds both orders from the elements.
  void sortOrders();

 private:
  Bool loadStream(File &f);
  Bool ordersSorted() const;

  Char8 name_[EnumNameSize] = {};
  Mems<Int> order_;  // 2 x elms: by name, then by id
  Mems<EnumElm> elms_;
};

extern Cache<Enum> Enums;
}  // namespace XN
