#include "application/Application.h"

#include <unistd.h>

#include "services/ErrorExit.h"
#include "application/ExitReport.h"
#include "base/InitOrder.h"
#include "cache/GlobalCaches.h"
#include "services/Language.h"
#include "services/ProcessCalls.h"
#include "application/Console.h"
#include "graphics/Display.h"
#include "graphics/DisplayLockRelease.h"
#include "sound/Sound.h"
#include "application/SystemMessageBox.h"
#include "platform/CallStack.h"
#include "platform/ExecutablePath.h"
#include "platform/SdlMessageBox.h"
#include "thread/ThreadCalls.h"
#include "thread/ThreadId.h"

namespace XN {
constinit Application App;

namespace {
// The application's answers to what the process-wide services ask of the program.
struct AppProcessCalls final : ProcessCalls {
  Int language() override { return App.language; }
  UInt mainThreadId() override { return App.thread_id; }
  CallQueue *mainCalls() override { return &Application::calls; }
  Bool consoleShown() override { return ConsoleShown(); }
  Bool callStackOnError() override { return App.flagged(APP_CALLSTACK_ON_ERROR); }
  Bool breakpointOnError() override { return App.flagged(APP_BREAKPOINT_ON_ERROR); }
  ExitCallback exitCallback() override { return App.exit_callback; }
  void showErrorBox(CChar *text) override { ShowErrorBox(text); }
  Bool displaySynced() override { return D.sync; }
  void gameSpeedChanged() override { SoundSpeedChanged(); }
  Int displayLockLeave() override { return DisplayLockLeave(); }
  void displayLockEnter(Int entries) override { DisplayLockEnter(entries); }
  _Cache *globalCache(GLOBAL_CACHE id) override { return ExistingGlobalCache(id); }
  SDL_Window *window() override { return App.window; }
  Bool active() override { return App.active; }
  UInt flags() override { return App.flag; }
  VecI2 desktopSize() override { return App.desktop_size; }
  VecI2 windowedSize() override { return App.windowed_size; }
  void monitorRects(RectI &full, RectI &work, VecI2 &max_normal, VecI2 &max_maximized) override {
    App.monitorRects(full, work, max_normal, max_maximized);
  }
  void close() override { App.close(); }
  void setActive(Bool on) override { App.setActive(on); }
  Bool dropName(const Str &name, GuiObj *obj, const Vec2 &screen_pos) override {
    if (!App.drop) return false;
    Memc<Str> names;
    names.add(name);
    App.drop(names, obj, screen_pos);
    return true;
  }
};
constinit AppProcessCalls AppCalls;

// The application's answer to an engine thread's end.
struct AppThreadCalls final : ThreadCalls {
  void threadEnding() override { ThreadEndGpuUse(); }
};
constinit AppThreadCalls AppThreadEnd;

// The first static initialiser of the process. Static initialisers run on the main thread, so
// its id is known here, before anything may log. It allocates nothing: the leak report counts
// from here on.
struct ProcessStart {
  ProcessStart() {
    ProcessServices.use(&AppCalls);
    ThreadServices.use(&AppThreadEnd);
    RegisterExitReport();
    App.process_id = UInt(getpid());
    App.thread_id = GetThreadId();
    App.language = UserLanguage();
    SetSystemMessageBox(SdlMessageBox);
    SetCallStackWalker(GetCallStack);
  }
};
__attribute__((init_priority(InitProcessStart))) ProcessStart Start;

// Among the initialisers without a priority, after App has registered its destructor, which
// frees the path again before the leak report counts.
struct ExecutableKnown {
  ExecutableKnown() { App.exe_path = ExecutablePath(); }
} Known;
}  // namespace
}  // namespace XN
