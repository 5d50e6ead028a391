#pragma once
// What the process-wide services ask of the program above them: the program's settings and
// callbacks, its console and error box, the display and the sound. The application installs
// its answers in the process's first static initialiser; before that, and in a process
// without the application, the base answers serve: English, no main thread known, no flags,
// no callback, no console, no box, no display and no sound. Any thread may call them.
#include "base/Installed.h"
#include "base/Types.h"

namespace XN {
struct ProcessCalls {
  virtual ~ProcessCalls() = default;

  // The application's language (Language.h), choosing between bilingual texts.
  virtual Int language() { return 9; }
  // The thread id of the main thread (the log tells it apart from the others); 0 unknown.
  virtual UInt mainThreadId() { return 0; }
  // The log also writes to the program's console while it is shown.
  virtual Bool consoleShown() { return false; }

  // The fatal stop (ErrorExit.h): whether to add the call stack and whether to break into a
  // debugger, the program's last look at the text, and the error box showing it.
  virtual Bool callStackOnError() { return false; }
  virtual Bool breakpointOnError() { return false; }
  using ExitCallback = void (*)(CChar *text);
  virtual ExitCallback exitCallback() { return nullptr; }
  virtual void showErrorBox(CChar *) {}

  // The frame clock (Time.h): whether presents wait for the screen's refresh, and the sound
  // told of a changed game speed.
  virtual Bool displaySynced() { return false; }
  virtual void gameSpeedChanged() {}

  // Leaves every entry of the display lock the calling thread holds and returns their number;
  // takes it again that many times (waits that must not hold the display lock).
  virtual Int displayLockLeave() { return 0; }
  virtual void displayLockEnter(Int) {}

  // A thread of the engine ends: it gives up the graphics context it may have used.
  virtual void threadEnding() {}
};
inline constinit Installed<ProcessCalls> ProcessServices;
}  // namespace XN
