#pragma once
// The particles cache "Particles": particle systems loaded from their "PRTC" files by name (or
// identifier), shared by counted references (ParticlesPtr). A file that does not load leaves
// nothing cached for its name. The renderer's shut-down empties it (ParticlesCacheDel).
#include "animation/Particles.h"
#include "cache/CachePtr.h"

namespace XN {
extern Cache<Particles> ParticlesCache;
using ParticlesPtr = CachePtr<Particles, ParticlesCache>;

// Destroys every cached particle system.
void ParticlesCacheDel();
}  // namespace XN
