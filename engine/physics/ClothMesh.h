#pragma once
// ClothMesh: the shared, loadable description of a piece of cloth. create splits a skinned mesh
// into the cloth part (the triangles touching a vertex whose flag bit 0 is set: simulated, one
// particle per vertex) and the skin part (the rest, drawn as a skinned mesh); a mesh without
// bone data is all cloth. The cloth part keeps positions, first texture coordinates, bone bytes
// and vertex flags; its triangles are also in an index buffer (16-bit up to 65536 vertices).
// Cloth instances (physics/Cloth.h) are made from it and keep a pointer to it, so it must
// outlive them.
//
// Fabrics: fabric(scale) cooks the cloth part's links at that scale (positions times scale) on
// first request and keeps one fabric per scale (scales within 3.5e-5 share one); null without a
// physics scene or without cloth triangles.
//
// The "CLMS" file (little-endian): "CLMS", version (variable-length; 0, 1 and 2 read, 2
// written), the material's name (32-bit length string, relative to the file's folder, empty
// for none), the cloth part (MeshBase body), the skin part (MeshRender body), in version 2 the
// cloth index buffer (IndexBuffer body; versions 0 and 1 build it from the cloth part), in
// versions 1 and 2 the bone map (its 32-bit form) and the skeleton's name (as the material's).
// Loading checks counts against the bytes left before allocating and refuses an index buffer
// whose count is not the cloth triangles x 3 or whose values reach the cloth vertex count; any
// fault answers false with the object empty. Saving by name writes a sibling "name@new" and
// renames it over the file, so a failed save keeps the old file.
//
// Shared through the cache "Cloth Mesh" (ClothMeshes), loaded by file name. Fabrics are made and
// released under the physics lock for writing; everything else runs on the owning thread.
#include "animation/BoneMap.h"
#include "cache/Cache.h"
#include "graphics/IndexBuffer.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "memory/Memc.h"

namespace XN {
class ShaderTech;
struct ForwardSet;
struct Skeleton;
namespace Backend {
class ClothFabric;
}

constexpr UInt ClothMeshMagic = 0x534D4C43;  // "CLMS"
constexpr UInt ClothVertexFlags = VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0;  // what a cloth draws
constexpr Int ClothRenderModes = 11;

class ClothMesh {
 public:
  struct Fabric {
    Flt scale;
    Backend::ClothFabric *fabric;
  };

  MeshBase cloth;  // the simulated triangles: one particle per vertex
  MeshRender skin; // the skinned rest (empty without bone data)
  IndexBuffer cloth_indices;
  ShaderTech *skin_shader[ClothRenderModes] = {}, *cloth_shader[ClothRenderModes] = {};
  ForwardSet *skin_forward = nullptr, *cloth_forward = nullptr;
  BoneMap bone_map;

  ClothMesh() = default;
  ClothMesh(const ClothMesh &) = delete;
  ClothMesh &operator=(const ClothMesh &) = delete;
  ~ClothMesh() { del(); }

  ClothMesh &create(const MeshBase &src, const MaterialPtr &material, Skeleton *skeleton);
  void del();

  const MaterialPtr &material() const { return material_; }
  Skeleton *skeleton() const { return skeleton_; }
  Int fabrics() const { return fabrics_.elms(); }
  Backend::ClothFabric *fabric(Flt scale);

  // Binds to skel: with a bone map that differs from skel, the vertex bones are remapped to it
  // and the map rebuilt from it.
  ClothMesh &skeleton(Skeleton *skel);
  // Bone bytes of both parts renumbered (MeshBase::boneRemap); with reorder, the bone map too.
  ClothMesh &boneRemap(const Memp<Byte> &remap, Bool reorder);
  Bool renameBone(CChar8 *src, CChar8 *dest) { return bone_map.rename(src, dest); }
  void setShader();

  Bool save(const Str &name) const;
  Bool save(File &f, CChar *path = nullptr) const;
  Bool load(const Str &name);
  Bool load(File &f, CChar *path = nullptr);
  Bool saveData(File &f, CChar *path = nullptr) const;
  Bool loadData(File &f, CChar *path = nullptr);

 private:
  Bool buildIndices();

  Memc<Fabric> fabrics_;
  MaterialPtr material_;
  Skeleton *skeleton_ = nullptr;  // borrowed from the "Skeleton" cache
};

extern Cache<ClothMesh> ClothMeshes;
}  // namespace XN
