#pragma once
// Accented letters and the base letters they are drawn or searched as.
#include "base/Types.h"

namespace XN {
struct AccentRow {
  Char accented;  // 16-bit code
  Char8 base;     // the base letter, one ASCII byte
};
// Sorted by the accented character.
extern const AccentRow AccentTable[76];

// The base letter of an accented letter of AccentTable; any other character unchanged.
Char RemoveAccent(Char c);
}  // namespace XN
