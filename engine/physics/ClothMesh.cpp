/*
 * Turns a mesh into cloth data: create splits off the triangles to simulate, builds their index
 * buffer and picks shaders for both parts. fabric cooks the simulated part's links on demand and
 * hands out a pointer that the mesh keeps owning until del. Binding a skeleton renumbers the bone
 * bytes of both parts through the bone map, so parts, map and skeleton have to change together.
 * del returns the object to its empty state, and create starts with it.
 */
#include "physics/ClothMesh.h"

#include <algorithm>
#include <utility>

#include "animation/Skeleton.h"
#include "image/LockMode.h"
#include "graphics/ShaderChoice.h"
#include "math/VecCompare.h"
#include "memory/Memt.h"
#include "physics/PhysStreams.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/ClothFabric.h"
#include "services/ErrorExit.h"

namespace XN {
namespace {
// Other triangles a mesh may keep and still be all cloth.
constexpr Int ClothSplitOthersMax = 8;
constexpr UInt ClothSplitKeep = VERTEX_FLAG | VERTEX_WEIGHTS | VERTEX_BONES | VERTEX_UV0 | VERTEX_NORMAL;
// Weights are left out because ClothVertexToOneBone has already put the one bone that counts into
// slot 0.
constexpr UInt ClothPartKeep = VERTEX_FLAG | VERTEX_BONES | VERTEX_UV0;
constexpr UInt ClothPartKeepUnskinned = VERTEX_FLAG | VERTEX_UV0;

// The vertex's strongest bone into slot 0 (the first of equal weights), with all the weight.
void ClothVertexToOneBone(VecB4 &bones, VecB4 &weights) {
  const Byte w[4] = {weights.x, weights.y, weights.z, weights.w};
  Byte *b[4] = {&bones.x, &bones.y, &bones.z, &bones.w};
  Int best = 0;
  // Weights 60, 120, 75, 0 give best = 1, so bones 7, 9, 4, 0 become 9, 7, 4, 0.
  for (Int i = 1; i < 4; i++)
    if (w[i] > w[best]) best = i;
  std::swap(*b[0], *b[best]);
  weights = VecB4(255, 0, 0, 0);
}

// Splits work (triangles only) into its cloth triangles, moved into cloth, and the rest.
void ClothSplit(MeshBase &work, MeshBase &cloth) {
  Memt<Bool> tri_cloth, vtx_cloth;
  tri_cloth.setNum(work.triCount);
  vtx_cloth.setNum(work.vertexCount);
  std::fill(tri_cloth.data(), tri_cloth.data() + work.triCount, false);
  std::fill(vtx_cloth.data(), vtx_cloth.data() + work.vertexCount, false);
  Int cloths = 0;
  for (Int t = work.triCount - 1; t >= 0; t--) {
    const VecI &v = work.triVertices[t];
    if (!((work.vertexFlag[v.x] | work.vertexFlag[v.y] | work.vertexFlag[v.z]) & 1)) continue;
    tri_cloth[t] = vtx_cloth[v.x] = vtx_cloth[v.y] = vtx_cloth[v.z] = true;
    cloths++;
  }
  // Of 100 triangles, 92 cloth ones are enough to sweep in the other 8, which leaves no skin part.
  // Without a single cloth triangle nothing is swept in, however small the mesh.
  if (cloths && work.triCount - cloths <= ClothSplitOthersMax)
    for (Int t = 0; t < work.triCount; t++) {
      const VecI &v = work.triVertices[t];
      tri_cloth[t] = vtx_cloth[v.x] = vtx_cloth[v.y] = vtx_cloth[v.z] = true;
    }
  // Has to run before copyFace so that the cloth part receives the reduced bones. A border vertex
  // shared with the remaining triangles changes in work too, so both parts follow the same bone
  // there.
  for (Int i = 0; i < work.vertexCount; i++)
    if (vtx_cloth[i]) ClothVertexToOneBone(work.bones[i], work.weights[i]);
  work.copyFace(cloth, Memp<Bool>(), tri_cloth, Memp<Bool>(), ClothPartKeep);
  // keepTris takes the triangles to keep, hence the inverted mask.
  for (Int t = 0; t < work.triCount; t++) tri_cloth[t] = !tri_cloth[t];
  work.keepTris(tri_cloth).removeUnusedVtxs(false);
}
}  // namespace

ClothMesh &ClothMesh::create(const MeshBase &src, const MaterialPtr &material, Skeleton *skel) {
  MaterialPtr kept = material;  // material may be this mesh's own, which del releases
  // src has to be separate from this mesh's own cloth part, which is emptied here before src is
  // read.
  del();
  if (src.vertexFlag && src.bones && src.weights) {
    MeshBase work(src, ClothSplitKeep);
    // Quads are turned into triangles first because ClothSplit looks at triangles only.
    work.quadToTri(2);
    ClothSplit(work, cloth);
    if (work.triCount) skin.create(work, 0xFFFFFFFF, true, true);
    // del emptied the bone map, so this call only records skel's bones; the bone bytes of src must
    // already use skel's numbering.
    skeleton(skel);
  } else {
    cloth.create(src, ClothPartKeepUnskinned);
    cloth.quadToTri(2);
  }
  material_ = kept;
  buildIndices();
  setShader();
  return *this;
}

Bool ClothMesh::buildIndices() {
  // 65536 vertices still fit 16 bits, since the highest index is then 65535.
  Bool bit16 = cloth.vertexCount <= 65536;
  if (!cloth_indices.create(cloth.triCount * 3, bit16, false)) return false;
  if (!cloth.triCount) return true;
  Byte *data = cloth_indices.lock(LOCK_WRITE);
  if (!data) return false;
  for (Int t = 0; t < cloth.triCount; t++)
    for (Int c = 0; c < 3; c++) {
      const VecI &tri = cloth.triVertices[t];
      Int v = c == 0 ? tri.x : c == 1 ? tri.y : tri.z;
      if (bit16)
        reinterpret_cast<UShort *>(data)[t * 3 + c] = UShort(v);
      else
        reinterpret_cast<UInt *>(data)[t * 3 + c] = UInt(v);
    }
  cloth_indices.unlock();
  return true;
}

void ClothMesh::del() {
  if (fabrics_.elms()) {
    // Fabrics are the backend's plain records, not scene objects: released with or without a
    // scene.
    WriteLocker lock(Physics.lock);
    for (Int i = fabrics_.elms() - 1; i >= 0; i--) fabrics_[i].fabric->release();
  }
  fabrics_.del();
  cloth.del();
  skin.del();
  cloth_indices.del();
  bone_map.del();
  material_ = nullptr;
  skeleton_ = nullptr;
  for (Int i = 0; i < ClothRenderModes; i++) skin_shader[i] = cloth_shader[i] = nullptr;
  skin_forward = cloth_forward = nullptr;
}

// The cached fabrics are searched before the scene is tested, so one made earlier is still found
// without a scene. A null result is not stored, so the next request tries again.
Backend::ClothFabric *ClothMesh::fabric(Flt scale) {
  for (Int i = fabrics_.elms() - 1; i >= 0; i--)
    if (Equal(fabrics_[i].scale, scale)) return fabrics_[i].fabric;
  if (!Physx.scene || !cloth.vertexCount || !cloth.triCount) return nullptr;
  Memt<Vec> scaled;
  const Vec *points = cloth.position;
  if (!Equal(scale, 1.0f)) {
    scaled.setNum(cloth.vertexCount);
    for (Int i = 0; i < cloth.vertexCount; i++) scaled[i] = cloth.position[i] * scale;
    points = scaled.data();
  }
  static_assert(sizeof(VecI) == 3 * sizeof(UInt));
  OutputStream out;
  Backend::CookClothFabric(points, cloth.vertexCount, reinterpret_cast<const UInt *>(cloth.triVertices), cloth.triCount, out);
  if (!out.size) ErrorExit("ClothMesh.create");
  Backend::ClothFabric *made;
  {
    // Cooking happens before the lock is taken; only the creation of the fabric needs it.
    WriteLocker lock(Physics.lock);
    InputStream in(out.data, out.size);
    made = Backend::ClothFabric::Create(in);
  }
  if (made) fabrics_.New() = {scale, made};
  return made;
}

ClothMesh &ClothMesh::skeleton(Skeleton *skel) {
  skeleton_ = skel;
  // The pointer is stored even when this returns early; a skeleton without bones leaves the map
  // and the bone bytes as they were.
  if (!skel || !skel->bones.elms() || bone_map.same(*skel)) return *this;
  if (bone_map.count()) {
    Memt<Byte> remap;
    bone_map.remap(*skel, remap);
    // The map is not reordered here because it is rebuilt from skel right after.
    boneRemap(remap, false);
  }
  bone_map.create(*skel);
  return *this;
}

ClothMesh &ClothMesh::boneRemap(const Memp<Byte> &remap, Bool reorder) {
  cloth.boneRemap(remap);
  // The render mesh is read back into a MeshBase, renumbered there and built again.
  if (skin.vertexBuffer.vtxNum) {
    MeshBase base(skin);
    base.boneRemap(remap);
    skin.create(base, 0xFFFFFFFF, true, true);
  }
  if (reorder) bone_map.reorder(remap);
  return *this;
}

// Reads the material and the skin part's format, so it has to run again after either changes.
void ClothMesh::setShader() {
  const Material *m = material_.get();
  UInt skin_flags = skin.format;
  for (Int mode = ClothRenderModes - 1; mode >= 0; mode--) {
    skin_shader[mode] = GetShader(mode, m, skin_flags, 0, true);
    cloth_shader[mode] = GetShader(mode, m, ClothVertexFlags, 0, true);
  }
  skin_forward = GetForwardShader(m, skin_flags, 0, true);
  cloth_forward = GetForwardShader(m, ClothVertexFlags, 0, true);
}
}  // namespace XN
