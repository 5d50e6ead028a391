#pragma once
// The environment cache and the counted reference into it. Environments (renderer/Environment.h:
// ambient light, bloom, layered clouds, fog, sky and sun of a world) are named by their "ENV\0"
// file in the program-wide cache "Environment" (64 elements a block): a new element holds the
// defaults, a removed one releases its images, and an element is loaded with Environment::load
// of its name. The cache's rules (CachePtr.h, Cache.h) hold.
#include "cache/CachePtr.h"

namespace XN {
struct Environment;

extern Cache<Environment> Environments;
using EnvironmentPtr = CachePtr<Environment, Environments>;
}  // namespace XN
