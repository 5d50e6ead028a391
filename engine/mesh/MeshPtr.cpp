/*
 * Defines the mesh cache, whose elements load through Mesh::load, and re-chooses the shaders of
 * its meshes, handing them the material filter through the shared ShaderChoice.
 */
#include "mesh/MeshPtr.h"

#include "cache/GlobalCaches.h"
#include "graphics/ShaderChoice.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
Bool LoadMeshElement(Mesh &mesh, const Str &file) { return mesh.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_MESH)))) Cache<Mesh> Meshes = GlobalCache<Mesh>(CACHE_MESH, LoadMeshElement);

void RefreshMeshShaders(const Material *material) {
  ShaderChoice.materialFilter = material;
  Meshes.lock();
  for (Int i = 0; i < Meshes.elms(); i++) Meshes[i]->setShader();
  Meshes.unlock();
  // Cleared so that later shader choices are not limited to this material.
  ShaderChoice.materialFilter = nullptr;
}
}  // namespace XN
