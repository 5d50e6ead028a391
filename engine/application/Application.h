#pragma once
// The program-wide application object: the flags word and language the program sets, the
// fatal-error callback, the process facts the log and the exit reports read, and the
// live-allocation counter. The application's lifecycle extends it.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
// Bits of the application flags word that the engine's own services read, in the tutorial's
// layout. The editor's word has no exclusive-mouse bit, so there every bit from 0x1000 up sits
// one bit lower; AppFlagBit gives the bit of the running program.
enum APP_FLAG : UInt {
  APP_MEMORY_LEAKS = 0x1000,           // report leaked allocations at exit
  APP_BREAKPOINT_ON_ERROR = 0x800000,  // a fatal error breaks into an attached debugger
  APP_CALLSTACK_ON_ERROR = 0x1000000,  // a fatal error appends the call stack to its text
};
UInt AppFlagBit(APP_FLAG flag);

struct Application {
  UInt flag = 0;  // application flags word, set by the program in InitPre
  // Primary language id choosing between the two texts of bilingual messages (Language.h):
  // the user's language from the process start on, English before.
  Int language = 9;
  void (*exit_callback)(CChar *text) = nullptr;  // last look at a fatal error's text
  Bool delete_self = false;  // delete the executable file at the end of delete
  Bool closed = false;       // delete has finished
  UInt process_id = 0;       // this process
  UInt thread_id = 0;        // the main thread (the log tells it apart from the others)
  // Full path of the running executable (ExecutablePath), set before the entry point by an
  // initialiser without a priority (the initialisers that run before it see it empty).
  Str exe_path;

  // Memory blocks allocated and not freed. Static so that it is constant-initialised and
  // counts correctly even for allocations made by static initialisers before App exists.
  static inline constinit Int live_allocs = 0;

  constexpr Application() = default;

  Bool flagged(APP_FLAG f) const { return (flag & AppFlagBit(f)) != 0; }

  // Marks the executable for deletion at the end of delete.
  void deleteSelfAtExit() { delete_self = true; }
  // The step of delete before the leak report: when marked, removes the executable's file
  // (a running program's file may be removed on Linux; the process keeps its image). A
  // failure leaves the file in place silently.
  void deleteSelf();
};
extern constinit Application App;
}  // namespace XN
