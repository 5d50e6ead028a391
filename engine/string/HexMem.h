#pragma once
// Hexadecimal text decoded into bytes, the reverse of TextHex over memory (NumberText.h).
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
// Decodes hexadecimal text (two digits a byte, either case) into size bytes. True only when the
// text has exactly two digits per byte and all of them decode. Decoding stops at the first pair
// that is not two digits (a lone first digit still gives its byte's high half); every byte from
// there to the end is zeroed. A null data pointer only checks the length.
Bool TextHexMem(const Str &text, Ptr data, Int size);
}  // namespace XN
