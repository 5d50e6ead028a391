/*
 * Every overload ends in ErrorExitNow, which runs the exit callback before it writes to standard
 * error.
 */
#include "application/ErrorExit.h"

#include <unistd.h>

#include "application/Application.h"
#include "platform/OsText.h"
#include "string/Str.h"

namespace XN {
void ErrorExit(CChar *text) { ErrorExitNow(text); }
void ErrorExit(const Str &text) { ErrorExit(static_cast<CChar *>(text)); }

void ErrorExitNow(CChar *text) {
  if (App.exit_callback) App.exit_callback(text);
  if (text && text[0]) {
    WriteToFd(STDERR_FILENO, text);
    WriteToFd(STDERR_FILENO, u"\n");
  }
  // Unlike exit, this skips exit handlers and global destructors, which might depend on broken
  // state.
  _exit(255);
}
}  // namespace XN
