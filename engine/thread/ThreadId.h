#pragma once
#include "base/Types.h"

namespace XN {
// The operating system's id of the calling thread (fits 32 bits on Linux).
UInt GetThreadId();
}  // namespace XN
