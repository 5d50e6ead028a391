#pragma once
// Bytes as Base64 text: the standard alphabet of RFC 4648 with '=' padding.
#include "string/Str.h"

namespace XN {
// The Base64 text of size bytes at data; empty for size <= 0. The capacity is reserved for the
// whole text before it is written.
Str Base64(CPtr data, Int size);
}  // namespace XN
