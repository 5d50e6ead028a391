// The "CLMS" file of cloth meshes and the "Cloth Mesh" cache.
#include "animation/SkeletonCache.h"
#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "physics/ClothMesh.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt ClothMeshVersion = 2;

Bool LoadClothMeshElement(ClothMesh &mesh, const Str &name) { return mesh.load(name); }

// Whether the stored index buffer holds exactly the cloth part's triangles, each index within
// its vertices.
Bool ClothIndicesFit(const ClothMesh &mesh) {
  const IndexBuffer &ib = mesh.cloth_indices;
  // Long arithmetic keeps the product from wrapping: 800,000,000 triangles x 3 no longer fits a
  // signed 32-bit Int.
  if (Long(ib.indNum) != Long(mesh.cloth.triCount) * 3) return false;
  if (!ib.indNum) return true;
  const Byte *data = ib.lockRead();
  if (!data) return false;
  Bool fit = true;
  UInt limit = UInt(mesh.cloth.vertexCount);
  // The comparison is unsigned, so 0xFFFFFFFF counts as too large and not as -1. A misfit ends the
  // loop, and the buffer is still unlocked below.
  for (Int i = 0; fit && i < ib.indNum; i++) fit = (ib.bit16 ? reinterpret_cast<const UShort *>(data)[i] : reinterpret_cast<const UInt *>(data)[i]) < limit;
  ib.unlockRead();
  return fit;
}

// An absent element or one without a name is written as an empty string, which loadData takes as
// none.
void PutCacheName(File &f, const _Cache &cache, CPtr element, CChar *path) {
  CChar *name = element ? cache.name(element, path) : nullptr;
  f.putStr32(Str(name ? name : u""));
}
}  // namespace

// init_priority fixes when this global is constructed relative to other globals that carry a
// priority.
__attribute__((init_priority(InitCache(CACHE_CLOTH_MESH)))) Cache<ClothMesh> ClothMeshes = GlobalCache<ClothMesh>(CACHE_CLOTH_MESH, LoadClothMeshElement);

Bool ClothMesh::loadData(File &f, CChar *path) {
  del();
  UInt version = f.getVarUInt();
  Str material_name = f.getStr32();
  Bool ok = f.ok() && version <= ClothMeshVersion;
  // Waits until the version and the name were read without error, so a broken header loads no
  // material.
  if (ok && material_name.length()) material_.require(material_name, path);
  ok = ok && cloth.load(f) && skin.load(f);
  // The index check compares with the cloth part's counts, so cloth must be loaded first.
  if (ok) ok = version == 2 ? cloth_indices.load(f) && ClothIndicesFit(*this) : buildIndices();
  Str skeleton_name;
  if (ok && version >= 1) {
    ok = bone_map.loadOld(f);
    skeleton_name = f.getStr32();
  }
  if (!ok || !f.ok()) {
    del();
    return false;
  }
  // Follows the bone map, which lets skeleton renumber the stored bone bytes if the skeleton's
  // bones differ from those saved.
  if (skeleton_name.length()) skeleton(Skeletons.require(skeleton_name, path, false));
  setShader();
  return true;
}

// The order of the writes has to mirror the reads in loadData.
Bool ClothMesh::saveData(File &f, CChar *path) const {
  f.putVarUInt(ClothMeshVersion);
  PutCacheName(f, Materials, material_.get(), path);
  if (!cloth.save(f) || !skin.save(f) || !cloth_indices.save(f) || !bone_map.saveOld(f)) return false;
  PutCacheName(f, Skeletons, skeleton_, path);
  return f.ok();
}

Bool ClothMesh::load(File &f, CChar *path) {
  if (f.getUInt() == ClothMeshMagic && f.ok()) return loadData(f, path);
  del();
  return false;
}

Bool ClothMesh::save(File &f, CChar *path) const {
  f.putUInt(ClothMeshMagic);
  return saveData(f, path);
}

Bool ClothMesh::load(const Str &name) {
  File f;
  // The file's folder is passed on as the base for the material and skeleton names.
  if (f.read(name)) return load(f, PathParent(name));
  del();
  return false;
}

Bool ClothMesh::save(const Str &name) const {
  Str folder = PathParent(name);
  return SaveFile(name, [&](File &f) { return save(f, folder); });
}
}  // namespace XN
