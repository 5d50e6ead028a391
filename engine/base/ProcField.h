#pragma once
// Reads one "key: number" line of a text file of the proc filesystem (/proc/meminfo,
// /proc/self/status) without the heap, so the fatal-error and out-of-memory paths can use it.
#include "base/Types.h"

namespace XN {
// The number after "key:" at the start of a line; false when the file or the key is absent.
Bool ProcField(CChar8 *path, CChar8 *key, ULong &value);
}  // namespace XN
