#include "animation/SkeletonCache.h"

#include "cache/GlobalCaches.h"

namespace XN {
namespace {
Bool LoadSkeletonElement(Skeleton &, const Str &) { return false; }  // no skeleton file form yet
}  // namespace

__attribute__((init_priority(InitCache(CACHE_SKELETON)))) Cache<Skeleton> Skeletons = GlobalCache<Skeleton>(CACHE_SKELETON, LoadSkeletonElement);
}  // namespace XN
