/*
 * Forwards scene events to the callbacks stored in Physics, with each backend actor wrapped in an
 * ActorInfo; an event without a callback is dropped before any work.
 */
#include "physics/PhysicsEvents.h"

#include "physics/Physics.h"

namespace XN {
EventCallbackClass PhysicsEvents;

void EventCallbackClass::onContact(Backend::RigidActor &actor0, Backend::RigidActor &actor1, const Backend::ContactPoint *points, Int count) {
  PhysContactCallback callback = Physics.contact_callback;
  if (!callback) return;
  ActorInfo a, b;
  a.set(&actor0);
  b.set(&actor1);
  PhysContact contacts[PhysContactsMax];
  Int n = 0;
  // Impulse divided by step length: 2 over a step of 0.02 is reported as 100. A zero step_dt
  // leaves impulses unscaled.
  Flt scale = Physics.step_dt ? 1 / Physics.step_dt : 1;
  for (Int i = count; --i >= 0 && n < PhysContactsMax;) {
    const Backend::ContactPoint &p = points[i];
    contacts[n++] = PhysContact{p.pos, p.normal, p.impulse * scale};
  }
  callback(a, b, contacts, n);
}

void EventCallbackClass::onTrigger(Backend::RigidActor &trigger, Backend::RigidActor &other, Int state) {
  PhysTriggerCallback callback = Physics.trigger_callback;
  if (!callback) return;
  ActorInfo t, o;
  t.set(&trigger);
  o.set(&other);
  callback(t, o, state);
}
}  // namespace XN
