#pragma once
// Collecting a run of characters (a name, a word, a value) one at a time into a scratch Str that
// grows by doubling, so a run of any length costs linear time (a Str's own one-character growth
// adds 32 units at a time). The readers then copy the run into its place at its exact size.
// Plain function; the caller owns the Str.
#include "string/Str.h"

namespace XN {
inline void AppendRun(Str &run, Char c) {
  if (run.length() + 1 >= run.capacity()) {
    Long wanted = Long(run.capacity()) * 2 + 30;
    run.reserve(wanted < 0x7FFFFFF0 ? Int(wanted) : 0x7FFFFFF0);
  }
  run += c;
}
}  // namespace XN
