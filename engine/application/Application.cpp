#include "application/Application.h"

#include <unistd.h>

#include "application/ExitReport.h"
#include "application/InitOrder.h"
#include "application/Language.h"
#include "base/Variant.h"
#include "platform/ThreadId.h"

namespace XN {
constinit Application App;

UInt AppFlagBit(APP_FLAG flag) { return EditorBuild() && flag >= 0x1000 ? flag >> 1 : flag; }

namespace {
// The first static initialiser of the process. Static initialisers run on the main thread, so
// its id is known here, before anything may log.
struct ProcessStart {
  ProcessStart() {
    RegisterExitReport();
    App.process_id = UInt(getpid());
    App.thread_id = GetThreadId();
    App.language = UserLanguage();
  }
};
__attribute__((init_priority(InitProcessStart))) ProcessStart Start;
}  // namespace
}  // namespace XN
