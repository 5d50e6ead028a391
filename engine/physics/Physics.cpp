#include "physics/Physics.h"

namespace XN {
constinit PhysicsClass Physics;  // installable from any static initialiser (Installed.h)
}  // namespace XN
