#pragma once
// The registry: typed values in a tree of keys under four roots, addressed by one path text, kept
// in a file-backed store of our own (RegistryStore.h says where and how).
//
// A path is key, sub-key, ..., value name with '/' or '\' as separators: the part before the last
// separator is the key (at most 1023 characters), the part after it the value name. A path that
// ends with a separator names the key's default value (the empty name); a path without any
// separator names a value of the root key itself. Keys and value names compare without case.
//
// Failure is reported by the result only (RegNone, empty text, 0, false); a root outside 0..3
// makes every operation fail. Main thread (no locking).
#include "base/Types.h"

namespace XN {
class Str;
template <typename T> class Memc;

enum RegRoot : Int {
  RegClassesRoot = 0,
  RegCurrentUser = 1,
  RegLocalMachine = 2,  // machine-wide: writable by root only
  RegUsers = 3,
};

enum RegType : Int {
  RegNone = 0,    // missing, unreadable, or of a kind not named here (expandable strings among them)
  RegString = 1,  // 16-bit text with its terminating 0
  RegUInt = 2,    // 32-bit number
  RegULong = 3,   // 64-bit number
  RegBinary = 4,  // raw bytes
};

// The kind of a value and, when data is given, its raw bytes (data is emptied first; a value
// whose bytes cannot be read leaves it empty but still gives its kind).
RegType RegGet(Int root, const Str &path, Memc<Byte> *data = nullptr);
// The text of a RegString value (up to its first 0); empty for every other kind.
Str RegGetString(Int root, const Str &path, Bool *found = nullptr);
// The number of a RegUInt value, or the low 32 bits of a RegULong; 0 for every other kind.
UInt RegGetUInt(Int root, const Str &path, Bool *found = nullptr);

// Creates the key when needed and writes the value of kind 1..4 from size bytes at data (the
// bytes are kept exactly as given). False for another kind, a bad root or path, a value over
// RegValueLimit bytes, a negative size, or a key whose stored file cannot be read as a store
// file (it is never overwritten).
Bool RegSet(Int root, const Str &path, RegType type, CPtr data, Int size);
// A RegString of the text with its terminating 0 (2 bytes per character plus 2).
Bool RegSetString(Int root, const Str &path, const Str &text);
// A RegUInt of 4 bytes.
Bool RegSetUInt(Int root, const Str &path, UInt value);
Bool RegSetBinary(Int root, const Str &path, CPtr data, Int size);

constexpr Int RegValueLimit = 1 << 20;  // bytes of one value
constexpr Int RegKeyLimit = 1023;       // characters of a key
}  // namespace XN
