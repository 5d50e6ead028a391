// Animation time ranges and the queries on named events.
#include <cfloat>

#include "animation/AnimParams.h"
#include "animation/Animation.h"
#include "string/TextCompare.h"

namespace XN {
Bool Animation::timeRange(Flt &min, Flt &max) const {
  // The range starts inverted, so the first time found sets both ends. If it is still inverted at
  // the end there were no times, and callers that ignore the result get 0 to 0.
  min = FLT_MAX;
  max = -FLT_MAX;
  keys.includeTimes(min, max);
  for (const AnimBone &b : bones) b.keys.includeTimes(min, max);
  for (const AnimEvent &e : events) {
    if (e.time < min) min = e.time;
    if (e.time > max) max = e.time;
  }
  if (max >= min) return true;
  min = max = 0;
  return false;
}

// Searches from the back, so among events sharing a name the last one in the list is returned.
const AnimEvent *Animation::findEvent(CChar8 *name) const {
  for (Int i = events.elms() - 1; i >= 0; i--)
    if (!Compare(events[i].name, name)) return &events[i];
  return nullptr;
}

Int Animation::eventCount(CChar8 *name) const {
  Int count = 0;
  for (const AnimEvent &e : events) count += !Compare(e.name, name);
  return count;
}

Bool Animation::eventAfter(CChar8 *name, Flt time) const {
  for (const AnimEvent &e : events)
    if (e.time <= time && !Compare(e.name, name)) return true;
  return false;
}

Bool Animation::eventOccurred(CChar8 *name, Flt time, Flt dt) const {
  AnimParams p(*this, time);
  for (Int i = events.elms() - 1; i >= 0; i--) {
    const AnimEvent &e = events[i];
    if (Compare(e.name, name)) continue;
    Flt t = e.time;
    // An event behind the current time is moved one length ahead, so a window crossing the loop's
    // end still meets it: with length 2, time 1.9 and dt 0.3, an event at 0.1 counts as 2.1,
    // inside 1.9 to 2.2. The end is exclusive, so back-to-back windows do not report an event
    // twice.
    if (p.loop && p.time > t) t += length;
    if (t >= p.time && t < p.time + dt) return true;
  }
  return false;
}

Bool Animation::eventBetween(CChar8 *from, CChar8 *to, Flt time, Flt dt) const {
  const AnimEvent *a = findEvent(from), *b = findEvent(to);
  if (!a || !b) return false;
  AnimParams p(*this, time);
  Flt t_from = a->time, t_to = b->time;
  if (p.loop) {
    if (t_from > p.time) p.time += length;
    if (t_to < t_from) t_to += length;
  }
  return t_to >= p.time && t_from <= p.time + dt;
}

Flt Animation::eventProgress(CChar8 *from, CChar8 *to, Flt time) const {
  const AnimEvent *a = findEvent(from), *b = findEvent(to);
  if (!a || !b) return 0;
  AnimParams p(*this, time);
  Flt t_from = a->time, t_to = b->time;
  if (p.loop && t_to < t_from) t_to += length;
  // Equal times would divide by zero. The fraction is not clamped: with events at 1 and 3, time 2
  // gives 0.5 and time 4 gives 1.5.
  if (t_to == t_from) return 0;
  return (p.time - t_from) / (t_to - t_from);
}
}  // namespace XN
