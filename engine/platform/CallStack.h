#pragma once
// The calling thread's call stack as text, for fatal-error reports.
#include <string>

#include "base/Types.h"

namespace XN {
class Str;

// Replaces stack with the functions on the calling thread's stack, innermost first, starting
// with the caller of GetCallStack, one per line (no line feed after the last). C++ names are
// demangled. A function without a symbol the process can see (only exported symbols are) is
// shown as its module's file name and the offset in the module, "name+0x1a2b", the form
// addr2line reads. Where the module's file has debug information, the line goes on with
// " at " and the source file and line ("Run() at /src/game/Run.cpp:42"), and the function is
// named from the module's symbol table even when it is not exported. The process's and the
// threads' start routines are left out. False when no frame could be read.
Bool GetCallStack(Str &stack);
// Where every process and every thread begins ("_start", "__libc_start_main", "start_thread",
// "clone" ...): frames that are no caller's concern.
Bool CallStackStartRoutine(CChar8 *name);
// The C++ name of a mangled symbol; any other symbol as it is.
std::string Demangled(CChar8 *symbol);
}  // namespace XN
