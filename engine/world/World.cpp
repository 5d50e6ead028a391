#include "world/World.h"

namespace XN {
constinit WorldManager World;  // installable from any static initialiser (Installed.h)
}  // namespace XN
