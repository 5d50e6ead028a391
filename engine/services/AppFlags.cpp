/*
 * Converts a flag to the running program's bit: in the editor 0x2000 becomes 0x1000.
 */
#include "services/AppFlags.h"

#include "base/Variant.h"

namespace XN {
UInt AppFlagBit(APP_FLAG flag) {
  if (!EditorBuild()) return flag;
  if (flag == APP_EXCLUSIVE_MOUSE) return 0;
  return flag >= 0x1000 ? flag >> 1 : flag;
}
}  // namespace XN
