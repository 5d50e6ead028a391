#pragma once
// SQLCell: one value of a result read from SQLite, held in memory, and its conversions to the
// engine's types. Only the member of the cell's type is set: ColLong (integer), ColDouble
// (real), ColText, ColBinary (blob) or ColNone (null). Every conversion of a null cell fails;
// a failed conversion leaves the output zero or empty.
#include "memory/Mems.h"
#include "platform/DateTime.h"
#include "platform/UID.h"
#include "sql/SQLTypes.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class File;

struct SQLCell {
  union {
    Long l = 0;  // ColLong
    Dbl d;       // ColDouble
  };
  Str s;
  Mems<Byte> b;
  Int type = ColNone;
};

// Half away from zero: 2.5 gives 3, -2.5 gives -3.
Int RoundHalfAway(Dbl x);

Bool CellTo(const SQLCell &cell, Bool &out);
Bool CellTo(const SQLCell &cell, Byte &out);
Bool CellTo(const SQLCell &cell, Int &out);
Bool CellTo(const SQLCell &cell, UInt &out);
Bool CellTo(const SQLCell &cell, Long &out);
Bool CellTo(const SQLCell &cell, ULong &out);
Bool CellTo(const SQLCell &cell, Flt &out);
Bool CellTo(const SQLCell &cell, Dbl &out);
Bool CellTo(const SQLCell &cell, DateTime &out);  // from text or bytes only
Bool CellTo(const SQLCell &cell, UID &out);
Bool CellTo(const SQLCell &cell, Str &out);  // reals with precision 9, bytes as "0x…"
Bool CellTo(const SQLCell &cell, Str8 &out);
// Into a character buffer of `size` characters: the text cut to fit, always zero-terminated
// (size > 0); empty on failure.
Bool CellTo(const SQLCell &cell, Char8 *out, Int size);
Bool CellTo(const SQLCell &cell, Char *out, Int size);
Bool CellTo(const SQLCell &cell, Mems<Byte> &out);  // the bytes of a blob only
Bool CellTo(const SQLCell &cell, File &out);        // a blob's bytes put at the file's position
// Into `size` bytes at `data`: an integer's or real's 8 bytes, a text's 16-bit characters with
// their terminator, a blob's bytes; cut to `size`, which receives the count copied (0 when the
// cell is null).
Bool CellTo(const SQLCell &cell, Ptr data, Int &size);
}  // namespace XN
