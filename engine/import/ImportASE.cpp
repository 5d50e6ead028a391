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

namespace {
// What a face corner's vertex is made from: a position, a texture vertex (-1: none) and a normal.
struct AseCorner {
  Int vtx, tvert;
  Vec normal;
  Bool operator==(const AseCorner &c) const { return vtx == c.vtx && tvert == c.tvert && normal == c.normal; }
};
}  // namespace

// The object's faces whose corners name vertices, with the file's normals turned by the node's
// axes, the texture faces' coordinates and, with ids, the faces' material ids; then welded.
// Corners equal in position, texture vertex and normal to the first vertex made for their
// position share that vertex (they would weld anyway), so the weld only meets vertices that
// differ.
static void AseObjectBase(const AseObject &o, Bool ids, MeshBase &b) {
  std::vector<Int> first(o.vtxs.size(), -1);  // per position, the first vertex made for it
  std::vector<AseCorner> vertices;
  std::vector<VecI> tris;
  std::vector<Int> tri_ids;
  Bool normals = !o.face_nrms.empty(), uvs = !o.tfaces.empty();
  for (size_t f = 0; f < o.faces.size(); f++) {
    const AseFace &face = o.faces[f];
    if (UInt(face.corner[0]) >= o.vtxs.size() || UInt(face.corner[1]) >= o.vtxs.size() || UInt(face.corner[2]) >= o.vtxs.size()) continue;
    const VecI *tface = f < o.tfaces.size() ? &o.tfaces[f] : nullptr;
    if (tface && (UInt(tface->x) >= o.tverts.size() || UInt(tface->y) >= o.tverts.size() || UInt(tface->z) >= o.tverts.size())) tface = nullptr;
    VecI tri;
    for (Int k = 0; k < 3; k++) {
      size_t corner = f * 3 + size_t(k);
      AseCorner c{face.corner[k], tface ? (&tface->x)[k] : -1, normals && corner < o.face_nrms.size() ? o.face_nrms[corner] : Vec(0, 0, 0)};
      Int &at = first[size_t(c.vtx)];
      if (at >= 0 && vertices[size_t(at)] == c) {
        (&tri.x)[k] = at;
        continue;
      }
      if (at < 0) at = Int(vertices.size());
      (&tri.x)[k] = Int(vertices.size());
      vertices.push_back(c);
    }
    tris.push_back(tri);
    tri_ids.push_back(face.mtl_id);
  }
  UInt flag = VERTEX_POSITION | (normals ? UInt(VERTEX_NORMAL) : 0u) | (uvs ? UInt(VERTEX_UV0) : 0u) | (ids ? UInt(TRI_ID) : 0u);
  b.create(Int(vertices.size()), 0, Int(tris.size()), 0, flag);
  for (Int v = 0; v < b.vertexCount; v++) {
    const AseCorner &c = vertices[size_t(v)];
    b.position[v] = o.vtxs[size_t(c.vtx)];
    if (b.normal) b.normal[v] = c.normal;
    if (b.uv0) b.uv0[v] = c.tvert >= 0 ? o.tverts[size_t(c.tvert)] : Vec2(0, 0);
  }
  for (Int t = 0; t < b.triCount; t++) {
    b.triVertices[t] = tris[size_t(t)];
    if (b.triId) b.triId[t] = tri_ids[size_t(t)];
  }
  if (b.normal) {
    Transform(b.normal, Matrix3(o.matrix.x, o.matrix.y, o.matrix.z), b.vertexCount);
    Normalize(b.normal, b.vertexCount);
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
