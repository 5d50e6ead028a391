/*
 * Builds the fatal text and ends the process. ErrorExitAt adds the place and goes through
 * ErrorExit, which may append a call stack; both finish in ErrorExitNow, which runs the callback,
 * the error box and the optional debugger break in that order before exiting.
 */
#include "services/ErrorExit.h"

#include <unistd.h>

#include <atomic>

#include "services/ProcessCalls.h"
#include "platform/Debugger.h"
#include "string/Str.h"

namespace XN {
namespace {
constinit std::atomic<CallStackWalker> Walker{nullptr};
constinit std::atomic<Bool> CallbackEntered{false};
}  // namespace

CallStackWalker SetCallStackWalker(CallStackWalker walker) { return Walker.exchange(walker); }

void ErrorExit(CChar *text) {
  if (ProcessServices.used().callStackOnError())
    if (CallStackWalker walk = Walker.load()) {
      Str stack;
      // A walker that fails falls through to the plain text below.
      if (walk(stack)) {
        Str full = text;
        full.line();
        full += "Current Call Stack:";
        full.line();
        full += stack;
        ErrorExitNow(full);
      }
    }
  ErrorExitNow(text);
}
void ErrorExit(const Str &text) { ErrorExit(static_cast<CChar *>(text)); }

void ErrorExitAt(const char *message, SourcePlace at) {
  Str text;
  text += message;
  text += "\nFile: \"";
  text += at.file;
  text += "\"\nLine: ";
  text += at.line;
  ErrorExit(text);
}

void ErrorExitNow(CChar *text) {
  ProcessCalls &calls = ProcessServices.used();
  // The exchange marks the callback as entered before it runs, so a fatal error raised inside it
  // goes on to the box instead of recursing.
  if (ProcessCalls::ExitCallback callback = calls.exitCallback(); callback && !CallbackEntered.exchange(true))
    callback(text);
  calls.showErrorBox(text);
  if (calls.breakpointOnError()) DebugBreak();
  _exit(255);
}
}  // namespace XN
