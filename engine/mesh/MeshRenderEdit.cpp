// MeshRender data read and edited in place: the conversion of loaded data, bounds and area,
// moves of positions and texture coordinates.
#include <cmath>

#include "geometry/Box.h"
#include "image/LockMode.h"
#include "mesh/MeshBase.h"
#include "memory/Unaligned.h"
#include "mesh/MeshRender.h"

namespace XN {
namespace {
// Runs edit(vertex data + offset) for every vertex under a read-write lock; false when the lock
// fails. A negative offset edits nothing.
template <typename F> Bool EditVertices(VertexBuffer &vb, Int offset, F edit) {
  // A missing component or an empty buffer counts as success without a lock, so callers can chain
  // edits with && and go on to the next component.
  if (offset < 0 || vb.vtxNum <= 0) return true;
  Byte *data = vb.lock(LOCK_READ_WRITE);
  if (!data) return false;
  for (Int i = 0; i < vb.vtxNum; i++) edit(data + Long(i) * vb.vtxSize + offset);
  vb.unlock();
  return true;
}

const UInt UvFlags[3] = {VERTEX_UV0, VERTEX_UV1, VERTEX_UV2};
}  // namespace

Bool MeshRender::upgradeLoaded() {
  // Signed bytes need changing only where packed normals or tangents exist; float vectors carry no
  // packing sign.
  Bool sign = (storage & STORAGE_COMPRESSED) && (storage & STORAGE_SIGNED) && (format & (VERTEX_NORMAL | VERTEX_TANGENT));
  Bool bones = splits && !(storage & STORAGE_LOCAL_BONES) && (format & VERTEX_BONES);
  if (!sign && !bones) return true;
  Byte *data = vertexBuffer.vtxNum > 0 ? vertexBuffer.lock(LOCK_READ_WRITE) : nullptr;
  if (vertexBuffer.vtxNum > 0 && !data) return false;
  // One packed element answers for both tangent and binormal, so it is flipped once; offsets left
  // at -1 are skipped below.
  Int nrm = sign ? vtxOfs(VERTEX_NORMAL) : -1, tan = sign ? vtxOfs(VERTEX_TANGENT | VERTEX_BINORMAL) : -1, bone = vtxOfs(VERTEX_BONES);
  Int size = vertexBuffer.vtxSize, n = vertexBuffer.vtxNum;
  for (Int i = 0; i < n; i++)
    for (Int ofs : {nrm, tan})
      if (ofs >= 0)
        for (Int k = 0; k < 4; k++) data[Long(i) * size + ofs + k] ^= 0x80;  // minus 128, modulo 256
  // Vertices of the splits lie one after another, so v runs on from split to split. Clamping to n,
  // and taking a negative count as 0, keeps the walk inside the buffer.
  if (bones) {
    Int v = 0;
    for (Int s = 0; s < splitCount; s++)
      for (Int end = std::min(n, v + std::max(splits[s].vertexCount, 0)); v < end; v++)
        for (Int k = 0; k < 4; k++) {
          Byte &b = data[Long(v) * size + bone + k];
          // With a split list of 0, 5, 9 the byte 9 becomes 2, and a value not in the list becomes
          // 0.
          b = Byte(splits[s].localBone(b));
        }
  }
  if (data) vertexBuffer.unlock();
  // The flags change only once the bytes have, and they make a second call return early; mapping
  // local indices again would corrupt them.
  storage = (storage & ~STORAGE_SIGNED) | STORAGE_LOCAL_BONES;
  return true;
}

Bool MeshRender::getBox(Box &box) const {
  Int pos = vtxOfs(VERTEX_POSITION);
  const Byte *data = pos >= 0 && vertexBuffer.vtxNum > 0 ? vertexBuffer.lockRead() : nullptr;
  if (!data) {
    box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
    return false;
  }
  // The box starts from vertex 0 rather than from zero, which would wrongly pull the origin into
  // the bounds.
  Vec p = LoadAt<Vec>(data + pos);
  box = Box(p, p);
  for (Int i = 1; i < vertexBuffer.vtxNum; i++) box.include(LoadAt<Vec>(data + Long(i) * vertexBuffer.vtxSize + pos));
  vertexBuffer.unlockRead();
  return true;
}

Flt MeshRender::area(Vec *center) const {
  if (center) *center = Vec(0, 0, 0);
  Int pos = vtxOfs(VERTEX_POSITION);
  if (pos < 0 || triCount <= 0) return 0;
  const Byte *v = vertexBuffer.lockRead();
  const Byte *ind = v ? indexBuffer.lockRead() : nullptr;
  Flt sum = 0;
  Vec mid(0, 0, 0);
  if (ind) {
    Long vtxs = vertexBuffer.vtxNum;
    auto corner = [&](Long k) {
      // Reading 32-bit indices as unsigned turns a negative one into a huge value, which the range
      // test then replaces with the origin.
      Long index = indexBuffer.bit16 ? LoadAt<UShort>(ind + k * 2) : UInt(LoadAt<Int>(ind + k * 4));
      return index < vtxs ? LoadAt<Vec>(v + index * vertexBuffer.vtxSize + pos) : Vec(0, 0, 0);
    };
    for (Long t = 0, n = std::min<Long>(triCount, indexBuffer.indNum / 3); t < n; t++) {
      Vec p0 = corner(t * 3), p1 = corner(t * 3 + 1), p2 = corner(t * 3 + 2);
      // Half the cross product of two edges: legs of 3 and 4 at a right angle give 12 * 0.5 = 6.
      Flt a = Cross(p0 - p2, p1 - p0).length() * 0.5f;
      sum += a;
      // Centroids are summed by area and divided by the total at the end: areas 1 and 3 with
      // centroids at x = 0 and 4 give 12 / 4 = 3.
      mid += (p0 + p1 + p2) * (0.33333334f * a);
    }
    indexBuffer.unlockRead();
  }
  if (v) vertexBuffer.unlockRead();
  if (center && sum != 0) *center = mid * (1 / sum);
  return sum;
}

Bool MeshRender::scaleMove(const Vec &scale, const Vec &move) {
  auto edit = [&](Byte *p) { StoreAt(p, LoadAt<Vec>(p) * scale + move); };
  return EditVertices(vertexBuffer, vtxOfs(VERTEX_POSITION), edit) && EditVertices(vertexBuffer, vtxOfs(VERTEX_POSITION2), edit);
}

Bool MeshRender::texMove(const Vec2 &move, Byte uv_index) {
  // This keeps the index inside UvFlags.
  if (uv_index > 2) return true;
  return EditVertices(vertexBuffer, vtxOfs(UvFlags[uv_index]), [&](Byte *p) { StoreAt(p, LoadAt<Vec2>(p) + move); });
}

Bool MeshRender::texScale(const Vec2 &scale, Byte uv_index) {
  if (uv_index > 2) return true;
  return EditVertices(vertexBuffer, vtxOfs(UvFlags[uv_index]), [&](Byte *p) { StoreAt(p, LoadAt<Vec2>(p) * scale); });
}

Bool MeshRender::texRotate(Flt angle, Byte uv_index) {
  if (uv_index > 2) return true;
  Flt s = std::sin(angle), c = std::cos(angle);
  return EditVertices(vertexBuffer, vtxOfs(UvFlags[uv_index]), [&](Byte *p) {
    Vec2 uv = LoadAt<Vec2>(p);
    // The turn is about (0, 0), in radians: a quarter turn takes (1, 0) to (0, 1).
    StoreAt(p, Vec2(uv.x * c - uv.y * s, uv.x * s + uv.y * c));
  });
}
}  // namespace XN
