/*
 * Collects step lines in one unlocked static queue, which logging empties.
 */
#include "StepLines.h"

#include "memory/Memc.h"
#include "services/Log.h"
#include "string/Str.h"

using namespace XN;

namespace Editor {
namespace {
Memc<Str> Queued;
}  // namespace

void StepDone(CChar8 *word, const Str &text) {
  Str &line = Queued.New();
  line = word;
  line += ' ';
  line += text;
}

void LogStepsDone() {
  for (const Str &line : Queued) LogLine(line);
  // Otherwise the next call would log these lines again.
  Queued.clear();
}
}  // namespace Editor
