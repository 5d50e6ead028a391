#include "mesh/MeshPtr.h"

#include "application/GlobalCaches.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
// No mesh file reader exists yet: a load by name reports that nothing was loaded.
Bool LoadMeshElement(Mesh &, const Str &) { return false; }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_MESH)))) Cache<Mesh> Meshes = GlobalCache<Mesh>(CACHE_MESH, LoadMeshElement);
}  // namespace XN
