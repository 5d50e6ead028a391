/*
 * Counts GL calls through a forwarding table whose entries run CountCall and then go on to
 * CounterTarget. The counts and the target are shared by the whole process, which is why a second
 * live counter stops the program.
 */
#include "gl/GlCounter.h"

#include "services/ErrorExit.h"
#include "gl/GlDevice.h"
#include "gl/GlEntryTemplates.h"

namespace XN {
namespace {
const GlCalls *CounterTarget = nullptr;
Long CounterCounts[GL_FUNCTION_NUM] = {};
Bool CounterActive = false;

void CountCall(Int index) {
  CounterCounts[index]++;
  GlDev.counted.calls++;
}
const GlCalls &CountedTable() { return *CounterTarget; }

const GlCalls CountingTable = GlForwardingTable<CountCall, CountedTable>();
}  // namespace

GlCounter::GlCounter() {
  if (CounterActive || !Gl) ErrorExit(u"GlCounter needs a table in use and no other counter");
  CounterActive = true;
  CounterTarget = GlUse(&CountingTable);
  reset();
}

GlCounter::~GlCounter() {
  GlUse(CounterTarget);
  CounterTarget = nullptr;
  CounterActive = false;
}

// As an unsigned number a negative fn becomes huge, so one comparison rejects both ends.
Long GlCounter::calls(GL_FUNCTION fn) const { return UInt(fn) < GL_FUNCTION_NUM ? CounterCounts[fn] : 0; }

Long GlCounter::total() const {
  Long sum = 0;
  for (Long n : CounterCounts) sum += n;
  return sum;
}

Long GlCounter::draws() const {
  return calls(GL_FN_DrawArrays) + calls(GL_FN_DrawElements) + calls(GL_FN_DrawElementsBaseVertex) + calls(GL_FN_DrawRangeElements);
}

// GlDev.counted keeps running, so a reset does not disturb the frame records.
void GlCounter::reset() {
  for (Long &n : CounterCounts) n = 0;
}
}  // namespace XN
