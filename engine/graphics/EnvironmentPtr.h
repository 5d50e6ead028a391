#pragma once
// The environment cache and the counted reference into it. Environments (sky, sun, ambient and
// fog settings of a world) are named by their file in the program-wide cache "Environment".
// Until the environment code brings its own element and load function, the element is empty and
// loading one from a file fails (so a required environment stops the program in the cache); a
// caller that needs elements installs its own load function with setLoadUser.
#include "cache/CachePtr.h"

namespace XN {
struct Environment;  // the environment itself belongs to the renderer

extern Cache<Environment> Environments;
using EnvironmentPtr = CachePtr<Environment, Environments>;
}  // namespace XN
