/*
 * Keeps one error code per thread, ERROR_NONE until that thread sets another.
 */
#include "platform/LastError.h"

namespace XN {
static thread_local UInt ThreadLastError = ERROR_NONE;

UInt LastError() { return ThreadLastError; }
void SetLastError(UInt code) { ThreadLastError = code; }
}  // namespace XN
