// MeshEdges: a cooked triangle mesh's internal-edge data through hashes of corners and edges.
#include "physics/backend/MeshEdges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace XN::Backend {
namespace {
// An open-addressed table from keys to the first of a chain of items (-1: none), at most half
// full for the count of keys it was made for.
template <typename Key> class MeshEdgesTable {
 public:
  explicit MeshEdgesTable(Int count) {
    UInt size = 16;
    while (size < UInt(count) * 2) size <<= 1;
    mask_ = size - 1;
    keys_.reset(new Key[size]);
    heads_.reset(new Int[size]);
    std::fill_n(heads_.get(), size, -1);
  }
  // The chain's head of key (-1 when it has none yet, which the caller then sets).
  Int &head(const Key &key, ULong hash) {
    for (UInt at = UInt(hash >> 32) & mask_;; at = (at + 1) & mask_) {
      if (heads_[at] < 0) {
        keys_[at] = key;
        return heads_[at];
      }
      if (keys_[at] == key) return heads_[at];
    }
  }
  // The chain's head of key, -1 when it has none.
  Int find(const Key &key, ULong hash) const {
    for (UInt at = UInt(hash >> 32) & mask_;; at = (at + 1) & mask_) {
      if (heads_[at] < 0) return -1;
      if (keys_[at] == key) return heads_[at];
    }
  }
  UInt size() const { return mask_ + 1; }
  Int headAt(UInt at) const { return heads_[at]; }

 private:
  std::unique_ptr<Key[]> keys_;
  std::unique_ptr<Int[]> heads_;
  UInt mask_ = 0;
};

ULong MeshEdgesMix(ULong a, ULong b, ULong c) { return ((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full) ^ (c * 0x165667B19E3779F9ull)) * 0xD6E8FEB86659FD93ull; }

// A cell of the corner grid: 1/64 wide, offset so that round coordinates fall inside cells.
struct MeshEdgesCell {
  Long x, y, z;
  bool operator==(const MeshEdgesCell &o) const { return x == o.x && y == o.y && z == o.z; }
};
constexpr double MeshEdgesCellScale = 64, MeshEdgesCellShift = 0.3713;
// Within this fraction of a cell from its side, a corner may have another within Bullet's
// joining distance (1e-4, 0.0064 of a cell) in the cell beyond.
constexpr double MeshEdgesCellNear = 0.01;
constexpr Flt MeshEdgesCoordinateMax = 1e9f;

// Gives each vertex the number of the first vertex at its position (-0 and 0 alike): false when
// two positions lie within Bullet's joining distance without being equal, or a coordinate is
// beyond the grid's reach.
Bool MeshEdgesCorners(const CookedData &data, Flt join, std::vector<Int> &same) {
  Int n = data.positions.elms();
  const Vec *p = data.positions.data();
  same.resize(size_t(n));
  MeshEdgesTable<MeshEdgesCell> cells(n);
  std::vector<Int> next(static_cast<size_t>(n));  // the next vertex of a unique position in the same cell
  for (Int v = 0; v < n; v++) {
    const Vec &at = p[v];
    double f[3] = {at.x, at.y, at.z}, frac[3];
    Long c[3];
    for (Int a = 0; a < 3; a++) {
      if (!(std::fabs(f[a]) <= MeshEdgesCoordinateMax)) return false;
      double s = f[a] * MeshEdgesCellScale + MeshEdgesCellShift, cell = std::floor(s);
      c[a] = Long(cell);
      frac[a] = s - cell;
    }
    auto close = [&](Int q) {
      btVector3 d = btVector3(at.x, at.y, at.z) - btVector3(p[q].x, p[q].y, p[q].z);
      return d.length2() < join;
    };
    same[size_t(v)] = v;
    Int &head = cells.head(MeshEdgesCell{c[0], c[1], c[2]}, MeshEdgesMix(ULong(c[0]), ULong(c[1]), ULong(c[2])));
    for (Int q = head; q >= 0; q = next[size_t(q)]) {
      if (p[q].x == at.x && p[q].y == at.y && p[q].z == at.z) {
        same[size_t(v)] = q;
        break;
      }
      if (close(q)) return false;
    }
    if (same[size_t(v)] != v) continue;
    next[size_t(v)] = head;
    head = v;
    // The neighbouring cells a close position could lie in.
    Int side[3];
    for (Int a = 0; a < 3; a++) side[a] = frac[a] < MeshEdgesCellNear ? -1 : frac[a] > 1 - MeshEdgesCellNear ? 1 : 0;
    for (Int k = 1; k < 8; k++) {
      if (((k & 1) && !side[0]) || ((k & 2) && !side[1]) || ((k & 4) && !side[2])) continue;
      MeshEdgesCell o{c[0] + ((k & 1) ? side[0] : 0), c[1] + ((k & 2) ? side[1] : 0), c[2] + ((k & 4) ? side[2] : 0)};
      for (Int q = cells.find(o, MeshEdgesMix(ULong(o.x), ULong(o.y), ULong(o.z))); q >= 0; q = next[size_t(q)])
        if (close(q)) return false;
    }
  }
  return true;
}

// One triangle's side of an edge it shares with another, with the arithmetic of Bullet's
// connectivity pass: a and b the two triangles' corners, sa the positions in a of the shared
// corners (ascending), sb the positions in b of the same corners.
void MeshEdgesSide(const btVector3 *a, Int sa0, Int sa1, const btVector3 *b, Int sb0, Int sb1, btScalar planar, btTriangleInfo &info) {
  if (sa0 == 0 && sa1 == 2) {
    sa0 = 2, sa1 = 0;
    std::swap(sb0, sb1);
  }
  Int sum_a = sa0 + sa1, other_a = 3 - sum_a, other_b = 3 - (sb0 + sb1);
  btVector3 edge(a[sa1] - a[sa0]);
  // The triangles' normals, b's with its corners in the order (sb1, sb0, other).
  btVector3 normal_a = (a[1] - a[0]).cross(a[2] - a[0]), normal_b = (b[sb0] - b[sb1]).cross(b[other_b] - b[sb1]);
  normal_a.normalize();
  normal_b.normalize();
  edge.normalize();
  btVector3 cross_a = edge.cross(normal_a).normalize();
  if (cross_a.dot(a[other_a] - a[sa0]) < 0) cross_a *= -1;
  btVector3 cross_b = edge.cross(normal_b).normalize();
  if (cross_b.dot(b[other_b] - b[sb0]) < 0) cross_b *= -1;

  btScalar corrected = 0;
  bool convex = false;
  btVector3 calculated = cross_a.cross(cross_b);
  if (!(calculated.length2() < planar)) {
    calculated.normalize();
    btVector3 calculated_normal = calculated.cross(cross_a);
    calculated_normal.normalize();
    btScalar angle = btAtan2(cross_b.dot(calculated_normal), cross_b.dot(cross_a));
    btScalar ang4 = SIMD_PI - angle;
    convex = normal_a.dot(cross_b) < 0.;
    corrected = convex ? ang4 : -ang4;
  }
  // The edge's fields: its direction as Bullet turns a's normal about it, its angle, its flags.
  struct Field {
    Int from, to;
    btScalar btTriangleInfo::*angle;
    Int convex, swap;
  };
  static const Field fields[3] = {
      {0, 1, &btTriangleInfo::m_edgeV0V1Angle, TRI_INFO_V0V1_CONVEX, TRI_INFO_V0V1_SWAP_NORMALB},
      {2, 0, &btTriangleInfo::m_edgeV2V0Angle, TRI_INFO_V2V0_CONVEX, TRI_INFO_V2V0_SWAP_NORMALB},
      {1, 2, &btTriangleInfo::m_edgeV1V2Angle, TRI_INFO_V1V2_CONVEX, TRI_INFO_V1V2_SWAP_NORMALB},
  };
  const Field &field = fields[sum_a - 1];
  btQuaternion turn(a[field.from] - a[field.to], -corrected);
  if (quatRotate(turn, normal_a).dot(normal_b) < 0) info.m_flags |= field.swap;
  info.*field.angle = -corrected;
  if (convex) info.m_flags |= field.convex;
}

template <typename Index> void MeshEdgesIndices(const CookedData &data, std::vector<Int> &corners) {
  Int n = data.triangles * 3;
  corners.resize(size_t(n));
  const Byte *at = data.indices.data();
  for (Int k = 0; k < n; k++) {
    Index i;
    std::memcpy(&i, at + Long(k) * Int(sizeof(Index)), sizeof(Index));
    corners[size_t(k)] = Int(i);
  }
}

class MeshEdgesBuilder {
 public:
  MeshEdgesBuilder(const CookedData &data, btBvhTriangleMeshShape &shape, const btTriangleInfoMap &edges)
      : data_(data), shape_(shape), planar_(edges.m_planarEpsilon), join_(edges.m_equalVertexThreshold) {}
  // False when Bullet's own generation has to do it.
  Bool build(btTriangleInfoMap &edges);

 private:
  const CookedData &data_;
  btBvhTriangleMeshShape &shape_;
  const btScalar planar_, join_;
  std::vector<Int> index_;  // 3 per triangle, the vertices
  std::vector<Int> same_;   // per vertex, the first vertex at its position
  std::vector<Int> rank_;   // per triangle, its leaf's place in the tree (made when needed)
  std::vector<btTriangleInfo> infos_;
  std::vector<Byte> has_;

  void corners(Int t, btVector3 (&v)[3]) const {
    for (Int k = 0; k < 3; k++) {
      const Vec &p = data_.positions[index_[size_t(t * 3 + k)]];
      v[k].setValue(p.x, p.y, p.z);
    }
  }
  Int id(Int t, Int k) const { return same_[size_t(index_[size_t(t * 3 + k)])]; }
  // The side of triangle-edge a (triangle * 3 + edge) it shares with triangle-edge b: nothing
  // when the two triangles have all three corners alike (Bullet skips duplicates).
  void side(Int a, Int b);
  void rankLeaves();
};

void MeshEdgesBuilder::side(Int a, Int b) {
  Int ta = a / 3, tb = b / 3, ea = a % 3;
  Int far_a = id(ta, (ea + 2) % 3);
  if (far_a == id(tb, 0) || far_a == id(tb, 1) || far_a == id(tb, 2)) return;
  // The shared corners' positions in a, ascending, and the matching ones in b.
  Int sa0 = ea, sa1 = (ea + 1) % 3;
  if (sa0 > sa1) std::swap(sa0, sa1);
  Int sb[2];
  for (Int s = 0; s < 2; s++) {
    Int want = id(ta, s ? sa1 : sa0);
    sb[s] = id(tb, 0) == want ? 0 : id(tb, 1) == want ? 1 : 2;
  }
  btVector3 va[3], vb[3];
  corners(ta, va);
  corners(tb, vb);
  MeshEdgesSide(va, sa0, sa1, vb, sb[0], sb[1], planar_, infos_[size_t(ta)]);
  has_[size_t(ta)] = 1;
}

void MeshEdgesBuilder::rankLeaves() {
  const QuantizedNodeArray &nodes = shape_.getOptimizedBvh()->getQuantizedNodeArray();
  rank_.assign(size_t(data_.triangles), -1);
  for (Int i = 0; i < nodes.size(); i++)
    if (nodes[i].isLeafNode()) {
      Int t = nodes[i].getTriangleIndex();
      if (t >= 0 && t < data_.triangles && rank_[size_t(t)] < 0) rank_[size_t(t)] = i;
    }
}

Bool MeshEdgesBuilder::build(btTriangleInfoMap &edges) {
  btOptimizedBvh *tree = shape_.getOptimizedBvh();
  if (!tree || !tree->isQuantized() || !MeshEdgesCorners(data_, join_, same_)) return false;
  if (data_.indices16)
    MeshEdgesIndices<UShort>(data_, index_);
  else
    MeshEdgesIndices<UInt>(data_, index_);
  Int n = data_.triangles;
  // Every edge of a triangle Bullet does not skip as degenerate, chained by its two corners.
  MeshEdgesTable<ULong> table(n * 3 / 2 + 1);
  std::vector<Int> next(size_t(n) * 3, -1);
  for (Int t = 0; t < n; t++) {
    btVector3 v[3];
    corners(t, v);
    if ((v[1] - v[0]).cross(v[2] - v[0]).length2() < join_) continue;
    for (Int e = 0; e < 3; e++) {
      UInt u = UInt(id(t, e)), w = UInt(id(t, (e + 1) % 3));
      ULong key = u < w ? ULong(u) << 32 | w : ULong(w) << 32 | u;
      Int &head = table.head(key, MeshEdgesMix(key, 0, 0));
      next[size_t(t * 3 + e)] = head;
      head = t * 3 + e;
    }
  }
  infos_.resize(size_t(n));
  has_.assign(size_t(n), 0);
  std::vector<Int> chain, order;
  for (UInt at = 0; at < table.size(); at++) {
    Int first = table.headAt(at);
    if (first < 0 || next[size_t(first)] < 0) continue;
    Int second = next[size_t(first)];
    if (next[size_t(second)] < 0) {
      side(first, second);
      side(second, first);
      continue;
    }
    // Three triangles or more on the edge: each side takes the others in the tree's order.
    if (rank_.empty()) rankLeaves();
    chain.clear();
    for (Int k = first; k >= 0; k = next[size_t(k)]) chain.push_back(k);
    std::sort(chain.begin(), chain.end(), [&](Int x, Int y) { return rank_[size_t(x / 3)] < rank_[size_t(y / 3)]; });
    for (Int a : chain)
      for (Int b : chain)
        if (a != b) side(a, b);
  }
  for (Int t = 0; t < n; t++)
    if (has_[size_t(t)]) edges.insert(btHashInt(t), infos_[size_t(t)]);
  return true;
}
}  // namespace

void BuildMeshEdges(const CookedData &data, btBvhTriangleMeshShape &shape, btTriangleInfoMap &edges) {
  if (shape.getTriangleInfoMap()) return;
  MeshEdgesBuilder builder(data, shape, edges);
  if (builder.build(edges))
    shape.setTriangleInfoMap(&edges);
  else
    btGenerateInternalEdgeInfo(&shape, &edges);
}
}  // namespace XN::Backend
