#pragma once
// StrSet: a sorted set of distinct names kept in one compact block, saved once to a file so
// that the names that follow can be written as short indexes into it. The writer creates the
// set from every name it will save (the empty name is always added and sorts first), saves it,
// then writes each name with putStr; the reader loads the set and reads the names with getStr.
// A name missing from the set is written in full after an escape index.
//
// Names whose characters are all below 128 are stored as bytes, others as 16-bit units (at
// any byte offset: the names follow each other without padding). Order, duplicates and lookup
// follow Compare or, for paths, ComparePath (TextCompare.h), case-sensitive or not.
//
// File form (little-endian): version 0 (a variable-length number), a flags byte (bit 0 case
// sensitive, bit 1 paths), count (4 bytes), data size (4 bytes), count offsets (4 bytes each;
// bit 31 marks a 16-bit name), then the data: each name and its terminating 0 (one byte, or
// two for 16-bit names).
// Index form of a name: an unsigned little-endian number of 1 byte (count up to 255), 2 (up to
// 65535), 3 (up to 16777215) or 4 bytes; a value that is no index (the writer uses all bits
// set) is followed by the name in the File string form.
#include "memory/Memp.h"
#include "memory/Mems.h"
#include "string/Str.h"

namespace XN {
class File;

class StrSet {
 public:
  StrSet() = default;
  StrSet(const Memp<Str> &names, Bool case_sensitive = false, Bool paths = false) {
    create(names, case_sensitive, paths);
  }

  // Replaces the content with the distinct names (whichever of names equal under the
  // comparison sorts first stays) and the empty name.
  StrSet &create(const Memp<Str> &names, Bool case_sensitive = false, Bool paths = false);
  // Frees the names; the flags stay.
  StrSet &del();

  Int elms() const { return offsets_.elms(); }
  Bool caseSensitive() const { return case_sensitive_; }
  Bool paths() const { return paths_; }
  // Name i (8-bit names widened through the code page); empty when i is not below elms.
  Str elm(Int i) const;

  // Writes the file form; the File's ok state afterwards.
  Bool save(File &f) const;
  // Reads the file form. Everything read is checked against the bytes there: the version, the
  // count and data size against the bytes left, every offset against the data, and every name's
  // terminator inside it (a 2-byte zero on the name's own 2-byte steps for 16-bit names).
  // Anything else fails with an empty set.
  Bool load(File &f);

  // The index form of name.
  void putStr(File &f, const Str &name) const;
  // Reads the index form into name.
  void getStr(File &f, Str &name) const;
  Str getStr(File &f) const;

 private:
  // The comparison of the set's flags between name i and a text.
  Int compare(Int i, CChar *text) const;
  Int indexBytes() const;

  Bool case_sensitive_ = false;
  Bool paths_ = false;
  Mems<UInt> offsets_;  // one per name; bit 31 marks a 16-bit name
  Mems<Byte> data_;     // the names, each 0-terminated, in sorted order
};
}  // namespace XN
