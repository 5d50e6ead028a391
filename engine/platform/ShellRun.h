#pragma once
// Starting a file, program or address the way a user's double click would, never through a
// shell: the target always reaches the started program as one argument, whatever quotes,
// blanks, "$(...)" or backticks it holds. Main thread.
#include "string/Str.h"

namespace XN {

// Starts target without waiting for it; true when it was started (an empty target: true,
// nothing done).
// - An address (HasURLScheme) goes to "xdg-open" as its one argument, also with as_admin.
// - Otherwise a relative target is first put under the data folder (DataPath.h; unchanged when
//   that is off). The target must exist. An executable file is started itself with params split
//   by the Windows command-line rules (CommandArgs.h); any other file goes to "xdg-open". Both
//   start in the target's parent folder; with as_admin the command is given to "pkexec".
// params reach only executables (xdg-open takes one argument); hidden is ignored (programs
// decide about their own windows here). Started programs are reaped by later calls.
Bool Run(const Str &target, const Str &params = Str(), Bool hidden = false, Bool as_admin = false);
}  // namespace XN
