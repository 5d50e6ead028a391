#include "import/ImportASE.h"

#include <algorithm>

#include "import/AseScene.h"
#include "import/Import.h"
#include "import/ImportText.h"
#include "math/VecArrays.h"
#include "mesh/Mesh.h"
#include "platform/PathSplit.h"

namespace XN {
// The material and, depth first, its sub-materials appended, their texture names resolved.
static void AseAddMaterial(const AseMaterial &m, Memp<ImportMaterial> materials, const Str &folder) {
  ImportMaterial &added = materials.New();
  added = m.material;
  added.fixPaths(folder);
  for (const AseMaterial &sub : m.subs) AseAddMaterial(sub, materials, folder);
}

// The object's faces whose corners name vertices, a vertex per corner, with the file's normals
// turned by the node's axes, the texture faces' coordinates and, with ids, the faces' material
// ids; then welded.
static void AseObjectBase(const AseObject &o, Bool ids, MeshBase &b) {
  std::vector<Int> tri_of_face(o.faces.size(), -1);
  Int tris = 0;
  for (size_t f = 0; f < o.faces.size(); f++) {
    const Int *c = o.faces[f].corner;
    if (UInt(c[0]) < o.vtxs.size() && UInt(c[1]) < o.vtxs.size() && UInt(c[2]) < o.vtxs.size()) tri_of_face[f] = tris++;
  }
  UInt flag = VERTEX_POSITION | (o.face_nrms.empty() ? 0u : UInt(VERTEX_NORMAL)) | (o.tfaces.empty() ? 0u : UInt(VERTEX_UV0)) |
              (ids ? UInt(TRI_ID) : 0u);
  b.create(tris * 3, 0, tris, 0, flag);
  if (!tris) return;
  for (size_t f = 0; f < o.faces.size(); f++) {
    Int t = tri_of_face[f];
    if (t < 0) continue;
    const AseFace &face = o.faces[f];
    for (Int k = 0; k < 3; k++) {
      size_t v = size_t(t) * 3 + size_t(k), corner = f * 3 + size_t(k);
      b.position[v] = o.vtxs[size_t(face.corner[k])];
      if (b.normal) b.normal[v] = corner < o.face_nrms.size() ? o.face_nrms[corner] : Vec(0, 0, 0);
    }
    b.triVertices[t] = VecI(t * 3, t * 3 + 1, t * 3 + 2);
    if (b.triId) b.triId[t] = face.mtl_id;
  }
  if (b.normal) {
    Transform(b.normal, Matrix3(o.matrix.x, o.matrix.y, o.matrix.z), b.vertexCount);
    Normalize(b.normal, b.vertexCount);
  }
  if (b.uv0) {
    std::fill(b.uv0, b.uv0 + b.vertexCount, Vec2(0, 0));
    for (size_t h = 0; h < o.tfaces.size() && h < o.faces.size(); h++) {
      const VecI &tf = o.tfaces[h];
      Int t = tri_of_face[h];
      if (t < 0 || UInt(tf.x) >= o.tverts.size() || UInt(tf.y) >= o.tverts.size() || UInt(tf.z) >= o.tverts.size()) continue;
      b.uv0[t * 3] = o.tverts[size_t(tf.x)];
      b.uv0[t * 3 + 1] = o.tverts[size_t(tf.y)];
      b.uv0[t * 3 + 2] = o.tverts[size_t(tf.z)];
    }
  }
  b.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
}

// The object's parts appended to the mesh, and their part-material indexes when wanted.
static void AseObjectParts(const AseObject &o, const AseScene &scene, Mesh &mesh, Memp<Int> part_materials, Bool want_parts) {
  const AseMaterial *material = UInt(o.material) < scene.materials.size() ? &scene.materials[size_t(o.material)] : nullptr;
  Bool split = material && !material->subs.empty();
  MeshBase whole;
  AseObjectBase(o, split, whole);
  if (!whole.triCount) return;
  if (!split) {
    MeshPart &part = mesh.parts.emplace_back();
    part.base.create(whole, 0xFFFFFFFF);
    part.setName(o.name);
    if (want_parts) part_materials.New() = material ? material->index : -1;
    return;
  }
  // One part per id present, ascending; an id naming no sub-material takes the material itself.
  std::vector<Int> ids(whole.triId, whole.triId + whole.triCount);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (Int id : ids) {
    MeshPart &part = mesh.parts.emplace_back();
    whole.copyId(part.base, id, ~UInt(TRI_ID));
    if (want_parts) part_materials.New() = UInt(id) < material->subs.size() ? material->subs[size_t(id)].index : material->index;
  }
}

Bool ImportASE(const Str &name, Mesh *mesh, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  materials.clear();
  part_materials.clear();
  ImportText text;
  if (!ImportReadText(name, text)) return false;
  AseScene scene;
  ReadASE(text, scene);
  AseNumberMaterials(scene.materials);

  if (ImportWanted(materials)) {
    Str folder = PathParent(name, 1);
    for (const AseMaterial &m : scene.materials) AseAddMaterial(m, materials, folder);
  }
  if (mesh) {
    Bool want_parts = ImportWanted(part_materials);
    for (const AseObject &o : scene.objects) AseObjectParts(o, scene, *mesh, part_materials, want_parts);
    mesh->texScale(Vec2(1, -1), 0);
    mesh->mirrorXSwapYZ();
    mesh->setBox();
    for (MeshPart &part : mesh->parts)
      if (!part.base.normal) part.base.setNormals();
    mesh->excludeWhiteVtxColor();
  }
  return true;
}
}  // namespace XN
