/*
 * Names direction codes through a bounds-checked table.
 */
#include "math/Direction.h"

namespace XN {
CChar8 *DirToText(Int dir) {
  static CChar8 *const names[] = {"Right", "Left", "Up", "Down", "Forward", "Back"};
  // The unsigned comparison also rejects negative codes: -1 becomes 4294967295.
  return UInt(dir) < UInt(Elms(names)) ? names[dir] : nullptr;
}
}  // namespace XN
