#pragma once
// The lines the editor writes into its log (the engine's log: "log.txt" in its working folder,
// the debugger output and the console when one is shown) when a step a user takes is done, for a
// person reading the log and for scripts driving the editor (scripts/editor-session.sh):
//   loaded FILE      a module file read whole by "Load" (its path as the system writes it)
//   chose MODULE     a module chosen in the module list, its previews made
//   applied MODULE   the module panel's rows applied to its module ("Apply")
//   saved FILE       the module file written by "Save" (its path as the system writes it)
// A step queues its line when done; Update logs the queued lines at the start of the next frame,
// so a line comes once the frame showing the step's result has been drawn. Main thread only.
#include "base/Types.h"

namespace XN {
class Str;
}

namespace Editor {
// Queues the line "WORD TEXT".
void StepDone(XN::CChar8 *word, const XN::Str &text);
// Logs the queued lines and empties the queue.
void LogStepsDone();
}  // namespace Editor
