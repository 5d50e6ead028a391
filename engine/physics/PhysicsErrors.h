#pragma once
// ErrorCallbackClass: the physics object's error sink given to the backend. Codes 1 (debug
// information), 2 (debug warning) and 128 (performance warning) are ignored, and so are a few
// known harmless texts (one more in the editor's build); every other report ends the program
// with "Physx(" + code + "): " + message. Runs on the thread that made the failing call.
#include "physics/backend/BackendErrors.h"

namespace XN {
class ErrorCallbackClass : public Backend::ErrorSink {
 public:
  void reportError(Int code, CChar8 *message, CChar8 *file, Int line) override;
};

extern ErrorCallbackClass PhysicsErrors;
}  // namespace XN
