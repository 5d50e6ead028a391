#pragma once
// The calling thread's last error code of the platform helpers. Failures are reported through
// results (false, null, empty); the code tells callers (and tests) why. The numbers are those
// the engine's callers have always tested, whatever the platform.
#include "base/Types.h"

namespace XN {
enum LAST_ERROR : UInt {
  ERROR_NONE = 0,
  ERROR_OUT_OF_MEMORY = 14,     // memory or descriptors for the work ran out
  ERROR_MODULE_NOT_FOUND = 126, // a library, or one it depends on, was not found
  ERROR_PROC_NOT_FOUND = 127,   // a function looked up, or one a library imports, is missing
  ERROR_BAD_FORMAT = 193,       // the data or file is not a library this process can load
  ERROR_DLL_INIT_FAILED = 1114, // the library was found and valid, but the loader failed to set it up
};

UInt LastError();
void SetLastError(UInt code);
}  // namespace XN
