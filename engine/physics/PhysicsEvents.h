#pragma once
// EventCallbackClass: the physics object's event sink given to the scene. It turns the scene's
// contact and trigger events into the user's contact and trigger calls (Physics.h), on the
// thread that fetches a step's results.
#include "physics/backend/Scene.h"

namespace XN {
class EventCallbackClass : public Backend::SceneEvents {
 public:
  // Up to PhysContactsMax records, walked from the last point; one call per pair, also with 0.
  void onContact(Backend::RigidActor &actor0, Backend::RigidActor &actor1, const Backend::ContactPoint *points, Int count) override;
  void onTrigger(Backend::RigidActor &trigger, Backend::RigidActor &other, Int state) override;
};

extern EventCallbackClass PhysicsEvents;
}  // namespace XN
