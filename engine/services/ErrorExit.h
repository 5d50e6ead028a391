#pragma once
// The one way the engine stops on an unrecoverable condition: the text goes to the program's
// exit callback, to standard error and (with a display) to an error box titled in the
// application's language, and the process ends at once with status 255 (exit code -1),
// without running global destructors. Any thread may call it.
#include "base/Types.h"

namespace XN {
class Str;

// Ends the program with the text. With APP_CALLSTACK_ON_ERROR the calling thread's call stack
// is added below it under "Current Call Stack:" (when it can be collected). Never returns.
[[noreturn]] void ErrorExit(CChar *text);
[[noreturn]] void ErrorExit(const Str &text);
// The place of a check named in a fatal text: its source file as a fixed path relative to the
// source tree, with '/' separators and without extension ("engine/cache/Cache"), so the text
// never depends on where the program was built; and the line. XN_AT(file) names the line it
// is written at.
struct SourcePlace {
  const char *file;
  Int line;
};
#define XN_AT(file) (::XN::SourcePlace{file, __LINE__})
// Ends the program with message, then "\nFile: \"", the place's file, "\"\nLine: " and its line.
[[noreturn]] void ErrorExitAt(const char *message, SourcePlace at);
// Ends the program with the text as it is; safe when the heap is gone. The exit callback is
// called once per process: a fatal error raised inside it (or while it runs) skips it.
[[noreturn]] void ErrorExitNow(CChar *text);

// Collects the calling thread's call stack as text into stack; false when it cannot.
using CallStackWalker = Bool (*)(Str &stack);
// Installs the walker the fatal path uses (null: none, the text stays as it is); returns the
// one installed before.
CallStackWalker SetCallStackWalker(CallStackWalker walker);
}  // namespace XN
