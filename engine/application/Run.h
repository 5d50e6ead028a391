#pragma once
// Running the application: pre-create, then create, and the main loop when both succeeded;
// delete in every case. The entry point (xn_entry) sets the command line and the program's
// callbacks first.
namespace XN {
void RunApplication();
}  // namespace XN
