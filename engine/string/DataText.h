#pragma once
// Raw bytes carried inside a 16-bit text, two bytes per character (low byte first), for
// interfaces that pass only texts. The texts may hold 0 characters. Plain functions; any thread.
#include "string/Str.h"

namespace XN {
// (size + 1) / 2 characters: character i holds bytes 2i (low) and 2i + 1 (high); an odd size
// leaves a zero high byte in the last one. Empty for null data or size <= 0.
Str DataToStr(CPtr data, Int size);
// Reads DataToStr's text of size bytes into dest. False, writing nothing, unless the text has
// exactly (size + 1) / 2 characters; true without writing for a null dest.
Bool StrToData(const Str &text, Ptr dest, Int size);
}  // namespace XN
