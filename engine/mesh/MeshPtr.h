#pragma once
// The mesh cache and the counted reference into it. Shared meshes are named by their file (or
// identifier) in the program-wide cache "Mesh"; the cache has its own lock. Until mesh files can
// be read, asking the cache to load a mesh by name fails (nothing is cached for that name).
#include "cache/CachePtr.h"

namespace XN {
struct Mesh;  // mesh/Mesh.h

extern Cache<Mesh> Meshes;
using MeshPtr = CachePtr<Mesh, Meshes>;
}  // namespace XN
