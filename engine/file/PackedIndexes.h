#pragma once
// The packed file form of an index array: one byte, 8 times the bytes per index (8, 16, 24 or
// 32), then every index in that many little-endian bytes. The width follows from how many
// elements the indexes may address; the index count is not part of the form (the caller keeps
// it).
#include "base/Types.h"

namespace XN {
class File;

// Writes count indexes that address elms elements: 1 byte each up to 256 elements, 2 up to
// 65536, 3 up to 16777216, 4 beyond (and for elms <= 0). Returns the file's ok state.
Bool SaveIndexes(File &f, const UInt *index, Int count, Int elms);

// Reads count indexes. False for a width byte other than 8, 16, 24 or 32 and for a stream that
// does not hold all count indexes (nothing is read then). The values are not checked: callers
// must range-check every loaded index against their element count before using it.
Bool LoadIndexes(File &f, UInt *index, Int count);
}  // namespace XN
