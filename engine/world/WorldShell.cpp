#include "world/WorldShell.h"

#include "world/World.h"

namespace XN {
constinit WorldManager WorldShell;  // installable from any static initialiser (Installed.h)

void WorldCalls::del(Bool release_held) { World.del(release_held); }
void WorldCalls::delayRemoveNow() { World.releaseHeld(); }
}  // namespace XN
