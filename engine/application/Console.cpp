#include "application/Console.h"

#include "base/Fcntl.h"
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace XN {
namespace {
constinit std::atomic<Bool> Shown{false};
constinit struct sigaction Interrupt = {};  // the reaction to Ctrl+C before the console was shown
}  // namespace

void ConsoleShow(Bool on) {
  if (on == Shown.load()) return;
  if (on) {
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0) return;
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &Interrupt);
  } else {
    sigaction(SIGINT, &Interrupt, nullptr);
  }
  Shown = on;
}

Bool ConsoleShown() { return Shown.load(); }
}  // namespace XN
