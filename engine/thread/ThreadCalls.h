#pragma once
// What an engine thread asks of the program when its body ends: to give up the graphics context
// it may have used. The application installs its answer in the process's first static
// initialiser; before that, and in a process without the application, a thread ends without
// asking anything. Called on the ending thread.
#include "base/Installed.h"

namespace XN {
// No virtual destructor, as the process calls (services/ProcessCalls.h): the calls are never
// deleted through this type, and a trivial destructor keeps the installed object alive through
// the exit handlers.
struct ThreadCalls {
  // A thread of the engine ends: it gives up the graphics context it may have used.
  virtual void threadEnding() {}
};
inline constinit Installed<ThreadCalls> ThreadServices;
}  // namespace XN
