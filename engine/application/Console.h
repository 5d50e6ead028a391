#pragma once
// The console the log writes to. A Linux program has no console window of its own: showing
// the console means writing the log's lines to standard output (in UTF-8), and, like a
// console window that must not close the program, ignoring Ctrl+C (SIGINT) while it is shown.
#include "base/Types.h"

namespace XN {
// Shows or hides the console. Showing it needs an open standard output; otherwise nothing
// changes. Showing it twice shows one console; hiding it when hidden does nothing.
void ConsoleShow(Bool on);
Bool ConsoleShown();
}  // namespace XN
