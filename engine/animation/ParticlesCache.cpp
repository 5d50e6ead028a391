/*
 * Defines the global particle cache, constructed at a set priority among static objects and filled
 * by a loader that reads one file.
 */
#include "animation/ParticlesCache.h"

#include "cache/GlobalCaches.h"

namespace XN {
namespace {
Bool LoadParticlesElement(Particles &particles, const Str &file) { return particles.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_PARTICLES)))) Cache<Particles> ParticlesCache = GlobalCache<Particles>(CACHE_PARTICLES, LoadParticlesElement);

void ParticlesCacheDel() { ParticlesCache.del(); }
}  // namespace XN
