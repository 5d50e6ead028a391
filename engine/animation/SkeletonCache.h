#pragma once
// The skeleton cache "Skeleton": skeletons loaded from their "SKEL" files by name (or
// identifier), borrowed by the meshes that refer to them (not counted). A file that does not
// load leaves nothing cached for its name.
#include "animation/Skeleton.h"
#include "cache/Cache.h"

namespace XN {
extern Cache<Skeleton> Skeletons;
}  // namespace XN
