// Random points on meshes: a part on the generator called, then a face and its interior point on
// GlobalRandom, corners skinned by their vertex's bone.
#include "animation/AnimatedSkeleton.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "image/LockMode.h"
#include "math/IndexSelect.h"
#include "math/Random.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshPart.h"
#include "memory/Unaligned.h"
#include "mesh/MeshRender.h"

namespace XN {
namespace {
// The bone byte under the largest of the four weights, the lower index winning a tie.
Byte VertexBone(const VecB4 &bones, const VecB4 &weights) {
  return (&bones.x)[MaxI(Int(weights.x), Int(weights.y), Int(weights.z), Int(weights.w))];
}

// The pose of bone byte b: posed bone b - 1, the root for 0 or a number past the bones.
const Matrix &BoneMatrix(const AnimatedSkeleton &skeleton, Int b) {
  return UInt(b - 1) < UInt(skeleton.bones.elms()) ? skeleton.bones[b - 1].matrix : skeleton.root.matrix;
}


// The bone-split table whose consecutive triangle range holds triangle tri, or null.
const Byte *SplitTable(const MeshRender &render, Int tri) {
  for (Int s = 0, start = 0; s < render.splitCount && render.splits; s++) {
    const BoneSplit &split = render.splits[s];
    if (tri >= start && tri - start < split.triCount) return split.bones;
    start += split.triCount;
  }
  return nullptr;
}
}  // namespace

Vec Random::point(const Mesh &mesh, const AnimatedSkeleton *skeleton) {
  if (mesh.parts.empty()) return Vec(0, 0, 0);
  return point(mesh.parts[below(UInt(mesh.parts.size()))], skeleton);
}

Vec Random::point(const MeshPart &part, const AnimatedSkeleton *skeleton) {
  if (part.base.triCount > 0 || part.base.quadCount > 0) return point(part.base, skeleton);
  return point(part.render, skeleton);
}

Vec Random::point(const MeshBase &base, const AnimatedSkeleton *skeleton) {
  Random &r = GlobalRandom;
  const Int tris = base.triVertices ? base.triCount : 0, quads = base.quadVertices ? base.quadCount : 0;
  if (tris + quads <= 0 || !base.position) return Vec(0, 0, 0);
  const Int k = Int(r.below(UInt(tris + quads)));
  const Int *corner = k < tris ? &base.triVertices[k].x : &base.quadVertices[k - tris].x;
  const Int n = k < tris ? 3 : 4;
  Vec p[4];
  for (Int i = 0; i < n; i++) {
    const Int v = corner[i];
    if (UInt(v) >= UInt(base.vertexCount)) return Vec(0, 0, 0);
    p[i] = base.position[v];
    if (skeleton && base.bones && base.weights) p[i] = p[i] * BoneMatrix(*skeleton, VertexBone(base.bones[v], base.weights[v]));
  }
  if (n == 3) return r.point(Tri().set(p[0], p[1], p[2]), true);
  return r.point(Quad().set(p[0], p[1], p[2], p[3]), true);
}

Vec Random::point(const MeshRender &render, const AnimatedSkeleton *skeleton) {
  const Int pos = render.vtxOfs(VERTEX_POSITION);
  if (render.triCount <= 0 || pos < 0) return Vec(0, 0, 0);
  const Byte *vtx = render.vertexBuffer.lockRead();
  if (!vtx) return Vec(0, 0, 0);
  const Byte *ind = render.indexBuffer.lockRead();
  if (!ind) {
    render.vertexBuffer.unlockRead();
    return Vec(0, 0, 0);
  }
  Random &r = GlobalRandom;
  const Int k = Int(r.below(UInt(render.triCount)));
  const Int bones = render.vtxOfs(VERTEX_BONES), weights = render.vtxOfs(VERTEX_WEIGHTS);
  const Bool skin = skeleton && bones >= 0 && weights >= 0;
  const Byte *table = skin ? SplitTable(render, k) : nullptr;
  Vec p[3];
  Bool inside = Long(k) * 3 + 2 < render.indexBuffer.indNum;
  for (Int i = 0; i < 3 && inside; i++) {
    const Long at = Long(k) * 3 + i;
    const Long index = render.is16() ? Long(LoadAt<UShort>(ind + at * 2)) : Long(UInt(LoadAt<Int>(ind + at * 4)));
    inside = index < render.vertexBuffer.vtxNum;
    if (!inside) break;
    const Byte *v = vtx + index * render.vtxSize();
    p[i] = LoadAt<Vec>(v + pos);
    if (skin) {
      Byte b = VertexBone(LoadAt<VecB4>(v + bones), LoadAt<VecB4>(v + weights));
      if (table) b = table[b];
      p[i] = p[i] * BoneMatrix(*skeleton, b);
    }
  }
  const Vec result = inside ? r.point(Tri().set(p[0], p[1], p[2]), true) : Vec(0, 0, 0);
  render.indexBuffer.unlockRead();
  render.vertexBuffer.unlockRead();
  return result;
}
}  // namespace XN
