#pragma once
// The skeleton cache "Skeleton": skeletons named by their file (or identifier), borrowed by the
// meshes that refer to them (not counted). Skeleton files cannot be read yet: asking the cache to
// load one fails (nothing is cached for that name); code that makes skeletons itself puts them
// in through the cache's load hook (setLoadUser).
#include "animation/Skeleton.h"
#include "cache/Cache.h"

namespace XN {
extern Cache<Skeleton> Skeletons;
}  // namespace XN
