#pragma once
// Bullet's heap: every aligned block Bullet allocates comes from AllocAlign16 and goes back
// through FreeAlign16, counted in Allocations, so the engine's leak report covers Bullet. The
// allocator is installed by a static initialiser before any Bullet object exists and stays for
// the life of the process (a block must be freed by the allocator that made it). Any thread.
#include "base/Types.h"

namespace XN::Backend {
// Live Bullet blocks (atomic).
Int Allocations();
}  // namespace XN::Backend
