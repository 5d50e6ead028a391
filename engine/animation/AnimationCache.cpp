/*
 * Defines the shared animation cache, constructed at its own static initialisation priority, whose
 * entries are filled through Animation::load.
 */
#include "animation/AnimationCache.h"

#include "cache/GlobalCaches.h"

namespace XN {
namespace {
Bool LoadAnimationElement(Animation &anim, const Str &file) { return anim.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_ANIMATION)))) Cache<Animation> Animations = GlobalCache<Animation>(CACHE_ANIMATION, LoadAnimationElement);
}  // namespace XN
