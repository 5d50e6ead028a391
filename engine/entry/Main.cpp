// The entry point of every program built on the engine (the xn_entry unit): it joins the
// arguments into the command text, keeps the arguments after the program's name in App, hands
// the program's callbacks and main state to the application and runs it. The exit status is 0
// unless a fatal error or the leak report ends the process first.
#include "application/Application.h"
#include "application/CommandLine.h"
#include "application/Program.h"
#include "application/Run.h"
#include "application/State.h"

void InitPre();
bool Init();
void Shut();
extern XN::State StateMain;

int main(int argc, char **argv) {
  using namespace XN;
  ProgramCalls = {InitPre, Init, Shut};
  StateNext = &StateMain;
  App.cmd_line = CommandLineArguments(CommandLineText(argc, argv));
  RunApplication();
  return 0;
}
