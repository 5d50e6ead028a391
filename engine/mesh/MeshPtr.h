#pragma once
// The mesh cache and the counted reference into it. Shared meshes are named by their file (or
// identifier) in the program-wide cache "Mesh"; the cache has its own lock and loads its
// elements with Mesh::load (any mesh file form but a lone part).
#include "cache/CachePtr.h"

namespace XN {
struct Mesh;  // mesh/Mesh.h
struct Material;

extern Cache<Mesh> Meshes;
using MeshPtr = CachePtr<Mesh, Meshes>;

// The display's shader refresh over the cached meshes: with material set (the material filter,
// ShaderChoice.materialFilter, for the call), only parts holding it in a slot choose again; null
// re-chooses every technique. Every mesh runs Mesh::setShader under the cache's lock. Main
// thread.
void RefreshMeshShaders(const Material *material);
}  // namespace XN
