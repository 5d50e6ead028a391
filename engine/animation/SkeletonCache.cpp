/*
 * Defines the skeleton cache, placed explicitly in the static initialisation order, and the loader
 * that fills it through Skeleton::load.
 */
#include "animation/SkeletonCache.h"

#include "cache/GlobalCaches.h"

namespace XN {
namespace {
Bool LoadSkeletonElement(Skeleton &skel, const Str &file) { return skel.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_SKELETON)))) Cache<Skeleton> Skeletons = GlobalCache<Skeleton>(CACHE_SKELETON, LoadSkeletonElement);
}  // namespace XN
