#pragma once
// The physics object's callbacks given to the backend: EventCallbackClass turns the scene's
// contact and trigger events into the user's contact and trigger calls (Physics.h), and
// ErrorCallbackClass filters the backend's error reports. Both run on the thread that fetches
// a step's results (events) or that made the failing call (errors).
#include "physics/backend/BackendErrors.h"
#include "physics/backend/Scene.h"

namespace XN {
class EventCallbackClass : public Backend::SceneEvents {
 public:
  // Up to PhysContactsMax records, walked from the last point; one call per pair, also with 0.
  void onContact(Backend::RigidActor &actor0, Backend::RigidActor &actor1, const Backend::ContactPoint *points, Int count) override;
  void onTrigger(Backend::RigidActor &trigger, Backend::RigidActor &other, Int state) override;
};

// Codes 1 (debug information), 2 (debug warning) and 128 (performance warning) are ignored, and
// a few known harmless texts; every other report ends the program with
// "Physx(" + code + "): " + message. The editor's build ignores one more text.
class ErrorCallbackClass : public Backend::ErrorSink {
 public:
  void reportError(Int code, CChar8 *message, CChar8 *file, Int line) override;
};

extern EventCallbackClass PhysicsEvents;
extern ErrorCallbackClass PhysicsErrors;
}  // namespace XN
