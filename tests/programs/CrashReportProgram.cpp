// A program that stops with a fatal error while the application asks for the call stack in
// fatal texts: the crash report test reads the report it leaves on standard error. Before it
// stops it writes the line of its fatal call to standard output.
#include <cstdio>

#include "application/Application.h"
#include "services/ErrorExit.h"

using namespace XN;

namespace {
__attribute__((noinline)) void StopHere() {
  std::printf("%d\n", __LINE__ + 2);
  std::fflush(stdout);
  ErrorExit(u"Stopped on purpose");
}
}  // namespace

int main() {
  App.flag |= AppFlagBit(APP_CALLSTACK_ON_ERROR);
  StopHere();
}
