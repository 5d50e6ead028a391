#pragma once
// What a program built on the engine supplies: its callbacks, which the entry point hands to
// the application (ProgramCalls), and its main state record.
//
// A program defines, at global scope:
//   void InitPre();        sets the application's name and flags, archives and settings
//   bool Init();           its initialisation, last in create; false ends start-up
//   void Shut();           its shut-down, after the state was left
//   XN::State StateMain;   its state record; StateNext starts at it
// and links the engine's entry unit (xn_entry), whose main passes them on.
#include "base/Types.h"

namespace XN {
struct ProgramCallbacks {
  void (*init_pre)() = nullptr;
  Bool (*init)() = nullptr;
  void (*shut)() = nullptr;
};
// The running program's callbacks; each may be null (nothing is called; a null init ends
// start-up).
inline constinit ProgramCallbacks ProgramCalls;
}  // namespace XN
