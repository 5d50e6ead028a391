// MeshSimplify: corners read from and written to geometry and blended, and the remaining
// triangles written out as plain welded triangles.
#include "math/Color.h"
#include "memory/Memt.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshPart.h"
#include "mesh/MeshSimplify.h"
#include "mesh/MeshVertex.h"

namespace XN {
namespace {
constexpr UInt SimplifyOutputArrays = 0xF80001F3;  // every vertex array but tangents, binormals and the duplicate map
constexpr Flt SimplifyByteToUnit = 1.0f / 255;

void WeldSimplified(MeshBase &mesh) { mesh.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true); }
void SetSimplifiedFrames(MeshBase &mesh, UInt flag) {
  if (flag & VERTEX_TANGENT) mesh.setTangents();
  if (flag & VERTEX_BINORMAL) mesh.setBinormals();
}
}  // namespace

void MeshSimplify::Corner::from(const MeshBase &mesh, Int i) {
  MeshVertex v;
  v.from(mesh, i);
  position2 = v.position2;
  normal = v.normal;
  uv0 = v.uv0;
  uv1 = v.uv1;
  uv2 = v.uv2;
  color = v.color.asVec4();
  material = Vec4(v.material.x, v.material.y, v.material.z, v.material.w) * SimplifyByteToUnit;
  bones = v.bones;
  weights = v.weights;
  size = v.size;
}

void MeshSimplify::Corner::to(MeshBase &mesh, Int i) const {
  MeshVertex v;
  v.position2 = position2;
  v.normal = normal;
  v.uv0 = uv0;
  v.uv1 = uv1;
  v.uv2 = uv2;
  // The byte conversions only for the arrays the mesh has: MeshVertex::to writes no other.
  if (mesh.color) v.color = Color(color);
  if (mesh.material) {
    Flt sum = material.x + material.y + material.z + material.w;
    Color m(sum != 0 ? material / sum : material);
    v.material = VecB4(m.r, m.g, m.b, m.a);
  }
  v.bones = bones;
  v.weights = weights;
  v.size = size;
  v.to(mesh, i);
  if (mesh.vertexFlag) mesh.vertexFlag[i] = 0;  // corners carry no vertex flags
}

void MeshSimplify::Corner::lerp(const Corner &a, const Corner &b, Flt t, UInt f) {
  Flt s = 1 - t;
  if (f & VERTEX_UV0) uv0 = a.uv0 * s + b.uv0 * t;
  if (f & VERTEX_UV1) uv1 = a.uv1 * s + b.uv1 * t;
  if (f & VERTEX_UV2) uv2 = a.uv2 * s + b.uv2 * t;
  if (f & VERTEX_COLOR) color = a.color * s + b.color * t;
  if (f & VERTEX_MATERIAL) material = a.material * s + b.material * t;
  if (f & VERTEX_POSITION2) position2 = a.position2 * s + b.position2 * t;
  if (f & VERTEX_SIZE) size = a.size * s + b.size * t;
  if (f & VERTEX_NORMAL) {
    normal = a.normal * s + b.normal * t;
    normal.normalize();
  }
  if (f & (VERTEX_BONES | VERTEX_WEIGHTS)) {
    Memt<BoneWeight, 8192 * Int(sizeof(BoneWeight))> list;
    const Byte *ab = &a.bones.x, *aw = &a.weights.x, *bb = &b.bones.x, *bw = &b.weights.x;
    for (Int k = 0; k < 4; k++) list.New() = {ab[k], aw[k] * s};
    for (Int k = 0; k < 4; k++) list.New() = {bb[k], bw[k] * t};
    PackBoneWeights(list, bones, weights);
  }
}

void MeshSimplify::writeTriangle(MeshBase &dest, Int index, Int slot) const {
  const Triangle &t = tris[slot];
  Corner blank;
  if (!corners.elms()) blank.from(dest, -1);
  dest.triVertices[index] = VecI(3 * index, 3 * index + 1, 3 * index + 2);
  for (Int k = 0; k < 3; k++) {
    (corners.elms() ? corners[slot].corner[k] : blank).to(dest, 3 * index + k);
    dest.position[3 * index + k] = vtx_pos[t.vtx[k]];
  }
}

void MeshSimplify::store(MeshBase &dest, UInt flag) {
  UInt added = 0;
  for (UInt f : part_flags) added |= f;
  UInt f = flag & added;
  Int n = triangleCount();
  dest.create(3 * n, 0, n, 0, f & SimplifyOutputArrays);
  for (Int j = n - 1; j >= 0; j--) writeTriangle(dest, j, order[j]);
  WeldSimplified(dest);
  SetSimplifiedFrames(dest, f);
}

void MeshSimplify::store(std::vector<MeshPart> &parts) {
  Memt<Int, 64 * Int(sizeof(Int))> count;
  Int used = 0;
  for (Int o = 0; o < triangleCount(); o++) {
    Int p = at(o).part;
    count(p)++;
    if (p + 1 > used) used = p + 1;
  }
  parts.resize(size_t(used));
  for (Int j = used - 1; j >= 0; j--) parts[size_t(j)].base.create(3 * count[j], 0, count[j], 0, part_flags[j] & SimplifyOutputArrays);
  for (Int j = 0; j < used; j++) count[j] = 0;
  for (Int o = triangleCount() - 1; o >= 0; o--) {
    Int p = at(o).part;
    writeTriangle(parts[size_t(p)].base, count[p]++, order[o]);
  }
  for (Int j = used - 1; j >= 0; j--) {
    MeshBase &base = parts[size_t(j)].base;
    WeldSimplified(base);
    if (!base.vertexCount && !base.edgeCount && !base.triCount && !base.quadCount)
      parts.erase(parts.begin() + j);
    else
      SetSimplifiedFrames(base, part_flags[j]);
  }
}
}  // namespace XN
