#pragma once
// The full path of the running program's file.
#include "string/Str.h"

namespace XN {
// The path the system gives for the process's executable (/proc/self/exe). Empty when it
// cannot be read, or when the engine's text cannot hold it exactly (bytes that are not UTF-8,
// characters beyond U+FFFF): a path that named another file would be worse than none.
Str ExecutablePath();
}  // namespace XN
