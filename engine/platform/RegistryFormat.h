#pragma once
// The text form of one registry key's values, as its store file holds them:
//
//   kelvor registry 1
//   <name> TAB <kind> TAB <data>        one line per value, ended by a line feed
//
// The kind is a lower-case word: "string", "uint", "ulong", "binary" for the four kinds the
// registry writes; any other word ("expand" for an expandable string, for one) is kept as read
// and reads as no value. The data of "string" and "expand" is escaped text, that of every
// other kind hexadecimal, two digits per byte. Escaped text is the 16-bit units of the bytes in
// UTF-8, with \\ \0 \t \n \r for those units, \uXXXX for other control units, 0x7F and
// surrogates, and \bXX for a last odd byte; names are escaped text too (the empty name is the
// key's default value). A text that breaks any of this, names that repeat (compared without
// case) or a value over RegValueLimit bytes make the whole text unreadable. Any thread.
#include "memory/Memc.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
struct RegStoredValue {
  Str name;
  Str8 kind;
  Memc<Byte> data;
};

// The kind word of RegType 1..4, null for any other.
CChar8 *RegKindWord(Int type);
// The RegType of a kind word; RegNone (0) for words of other kinds.
Int RegKindType(const Str8 &kind);

// The text of the values.
Str8 RegKeyText(const Memc<RegStoredValue> &values);
// Reads the text into values; false (values empty) when the text is not a store text.
Bool RegKeyParse(const Memc<Byte> &text, Memc<RegStoredValue> &values);
}  // namespace XN
