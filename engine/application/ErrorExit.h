#pragma once
// The one way the engine stops on an unrecoverable condition: the text goes to the program's
// exit callback and to standard error, and the process ends with status 255 (exit code -1).
#include "base/Types.h"

namespace XN {
class Str;

// Ends the program with the text. Never returns.
[[noreturn]] void ErrorExit(CChar *text);
[[noreturn]] void ErrorExit(const Str &text);
// Ends the program with the text without adding anything to it; safe when the heap is gone.
[[noreturn]] void ErrorExitNow(CChar *text);
}  // namespace XN
