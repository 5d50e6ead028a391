#pragma once
// The animation cache "Animation": animations loaded from their "ANIM" files by name (or
// identifier), shared by counted references, and borrowed without counting by the skeletons'
// bindings (the cache keeps what it handed out uncounted). A file that does not load leaves
// nothing cached for its name. Application shut-down empties it just before the "Skeleton"
// cache.
#include "animation/Animation.h"
#include "cache/Cache.h"

namespace XN {
extern Cache<Animation> Animations;
}  // namespace XN
