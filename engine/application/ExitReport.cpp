#include "application/ExitReport.h"

#include <unistd.h>

#include <cstdlib>

#include "application/Application.h"
#include "application/SystemMessageBox.h"
#include "base/Atomic.h"
#include "string/Append.h"
#include "string/NumberText.h"

namespace XN {
namespace {
constinit Bool LeaksBeforeExit = false;  // allocations were alive when the exit processing began

void ExitReport() {
  if (!LeaksBeforeExit) return;
  Int live = AtomicGet(App.live_allocs);
  if (!live) _exit(0);  // everything was freed by the exit processing: a clean end
  Char text[64] = {};
  NumberTemp temp;
  Append(text, TextInt(live < 0 ? -Long(live) : Long(live), temp), Elms(text));
  Append(text, " Memory Leak(s)", Elms(text));
  ShowErrorBox(text);
  _exit(255);
}
}  // namespace

void RegisterExitReport() { atexit(ExitReport); }

void ListMemoryLeaks() {
  if (!App.flagged(APP_MEMORY_LEAKS) || !AtomicGet(App.live_allocs)) return;
  LeaksBeforeExit = true;
  exit(0);
}
}  // namespace XN
