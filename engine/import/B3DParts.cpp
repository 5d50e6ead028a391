#include "import/B3DParts.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "import/B3DModel.h"
#include "import/ImportBytes.h"
#include "import/ImportSkinned.h"
#include "mesh/BoneWeights.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
// The bone weights of a mesh's vertices (those of its bones in bone order, each bone's in file
// order; weights of missing vertices dropped), grouped by vertex in one pass into four slots a
// vertex. A mesh where some vertex has more than four is grouped again into lists as long as
// its vertices need (counted, then filled).
class B3DVertexSkin {
 public:
  explicit B3DVertexSkin(const B3DMesh &mesh);
  // Vertex v's weights (the first and their count), which stay where they are.
  std::pair<const BoneWeight *, Int> of(Int v) const {
    if (start_.empty()) return {&weights_[size_t(v) * 4], count_[size_t(v)]};
    return {&weights_[size_t(start_[size_t(v)])], start_[size_t(v) + 1] - start_[size_t(v)]};
  }

 private:
  std::unique_ptr<BoneWeight[]> weights_;
  std::unique_ptr<Byte[]> count_;  // the four-slot form: the slots each vertex uses
  std::vector<Int> start_;         // the list form: vertex v's from start_[v] to start_[v + 1]
};

B3DVertexSkin::B3DVertexSkin(const B3DMesh &mesh) {
  const UInt vertices = UInt(mesh.vertices.count());
  auto each = [&](auto take) {
    for (size_t k = 0; k < mesh.bones.size(); k++)
      for (const B3DRecords &list : mesh.bones[k].second->weights)
        for (const Byte *p = list.data, *end = p + Long(list.count) * 8; p < end; p += 8)
          if (UInt v = ImportU32(p); v < vertices) take(v, BoneWeight{Int(k) + 1, ImportF32(p + 4)});
  };
  weights_.reset(new BoneWeight[size_t(vertices) * 4]);
  count_.reset(new Byte[vertices]());
  // A record (vertex, weight) becomes the slot's (bone, weight) by putting the bone in its first
  // four bytes (both little-endian, as this machine is). A fifth weight of a vertex finds its
  // count at 4 or more, so the counts found, OR-ed together, then have a bit above the low two set
  // (a count that went round past 255 went through 4 first): that rules the form out.
  static_assert(sizeof(BoneWeight) == 8 && offsetof(BoneWeight, weight) == 4, "a record's weight where the slot's is");
  BoneWeight *slots = weights_.get();
  Byte *count = count_.get();
  UInt found = 0;
  for (size_t k = 0; k < mesh.bones.size(); k++) {
    const unsigned long long bone = UInt(k) + 1;
    for (const B3DRecords &list : mesh.bones[k].second->weights)
      for (const Byte *p = list.data, *end = p + Long(list.count) * 8; p < end; p += 8) {
        unsigned long long record;
        std::memcpy(&record, p, 8);
        if (const UInt v = UInt(record); v < vertices) {
          const UInt c = count[v];
          found |= c;
          record = (record & 0xFFFFFFFF00000000ull) | bone;
          std::memcpy(&slots[size_t(v) * 4 + (c & 3u)], &record, 8);
          count[v] = Byte(c + 1);
        }
      }
  }
  if (!(found & ~3u)) return;
  // Counted into start_[v + 2], summed, then each vertex's filled from start_[v + 1], which then
  // ends at the next vertex's start.
  count_.reset();
  start_.assign(size_t(vertices) + 2, 0);
  each([&](UInt v, const BoneWeight &) { start_[size_t(v) + 2]++; });
  for (size_t v = 2; v < start_.size(); v++) start_[v] += start_[v - 1];
  weights_.reset(new BoneWeight[size_t(start_.back())]);
  each([&](UInt v, const BoneWeight &w) { weights_[size_t(start_[size_t(v) + 1]++)] = w; });
  start_.pop_back();
}

// Whether a part with two coordinate sets takes the second as its first: its group's brush's
// first texture uses the second set and the brush's second texture (if any) does not.
Bool B3DSwapsSets(const B3DModel &model, Int brush) {
  if (UInt(brush) >= model.brushes.size()) return false;
  const std::vector<Int> &textures = model.brushes[size_t(brush)].textures;
  if (textures.empty() || !model.textures[size_t(textures[0])].second_uv) return false;
  return textures.size() < 2 || !model.textures[size_t(textures[1])].second_uv;
}

// Whether a triangle's three vertex indexes name vertices of a mesh of that many.
Bool B3DTriFits(const VecI &t, Int vertices) { return std::max({UInt(t.x), UInt(t.y), UInt(t.z)}) < UInt(vertices); }

// Copies n vertex indexes from the file's bytes to out (read as n Ints) and marks the vertices
// they name in mark (vertices + 1 bytes: an index beyond the mesh marks the last); whether every
// one names a vertex of a mesh of that many (read as unsigned, so negative ones do not).
Bool B3DCopyIndexes(const Byte *in, Long n, VecI *out, Int vertices, Byte *mark) {
  static_assert(sizeof(VecI) == 12, "indexes one after another");
  Byte *to = reinterpret_cast<Byte *>(out);
  auto mark_at = [&](const Byte *p) { mark[std::min(ImportU32(p), UInt(vertices))] = 1; };
  // v >= vertices unsigned is v ^ 2^31 > (vertices - 1) ^ 2^31 signed (vertices is above 0).
  const __m128i flip = _mm_set1_epi32(Int(0x80000000u)), last = _mm_set1_epi32(Int(UInt(vertices - 1) ^ 0x80000000u));
  __m128i beyond = _mm_setzero_si128();
  Long i = 0;
  for (; i + 4 <= n; i += 4) {
    const Byte *p = in + i * 4;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i * 4), v);
    beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_xor_si128(v, flip), last));
    mark_at(p);
    mark_at(p + 4);
    mark_at(p + 8);
    mark_at(p + 12);
  }
  Bool fit = _mm_movemask_epi8(beyond) == 0;
  for (; i < n; i++) {
    std::memcpy(to + i * 4, in + i * 4, 4);
    mark_at(in + i * 4);
    fit &= ImportU32(in + i * 4) < UInt(vertices);
  }
  return fit;
}

// Whether the first n bytes of mark are all set.
Bool B3DAllMarked(const Byte *mark, Int n) {
  const __m128i zero = _mm_setzero_si128();
  __m128i unset = zero;
  Int i = 0;
  for (; i + 16 <= n; i += 16) unset = _mm_or_si128(unset, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(mark + i)), zero));
  Bool all = _mm_movemask_epi8(unset) == 0;
  for (; i < n; i++) all &= mark[i] != 0;
  return all;
}

// Vectors times a frame's axes (and plus its position), in four lanes: each component of the
// result made with the operations, in the order, of Vec * Matrix written out as
// x * v.x + y * v.y + z * v.z (+ pos), so the lanes hold what the scalar form gives bit for bit
// (but for which NaN a sum or product of two keeps, which the compiler's operand order decides
// in either form).
struct B3DFrameLanes {
  __m128 x, y, z, pos;

  template <typename M> explicit B3DFrameLanes(const M &m) : x(Lanes(m.x)), y(Lanes(m.y)), z(Lanes(m.z)), pos(_mm_setzero_ps()) {
    if constexpr (requires { m.pos; }) pos = Lanes(m.pos);
  }
  static __m128 Lanes(const Vec &v) { return _mm_setr_ps(v.x, v.y, v.z, 0); }
  __m128 turn(__m128 v) const {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _mm_shuffle_ps(v, v, 0x00)), _mm_mul_ps(y, _mm_shuffle_ps(v, v, 0x55))), _mm_mul_ps(z, _mm_shuffle_ps(v, v, 0xAA)));
  }
  __m128 place(__m128 v) const { return _mm_add_ps(turn(v), pos); }
};

// The three floats at p in the low lanes; `whole` when 16 bytes may be read there.
__m128 B3DLoadVec(const Byte *p, Bool whole) {
  if (whole) return _mm_loadu_ps(reinterpret_cast<const float *>(p));
  float f[4] = {0, 0, 0, 0};
  std::memcpy(f, p, 12);
  return _mm_loadu_ps(f);
}
// The low three lanes into out; `whole` when the 4 bytes after it may be written over.
void B3DStoreVec(Vec &out, __m128 v, Bool whole) {
  if (whole) {
    _mm_storeu_ps(&out.x, v);
  } else {
    float f[4];
    _mm_storeu_ps(f, v);
    std::memcpy(&out, f, 12);
  }
}

struct B3DPartMaker {
  const B3DModel &model;
  const Skeleton &skeleton;
  const ImportBoneBytes &renumber;
  Mesh &mesh;
  Memp<Int> part_materials;
  Bool want_part_materials;

  void nodes(const B3DNodes &list) {
    for (const auto &node : list) {
      for (const B3DMesh &m : node->meshes)
        if (m.vertices.count()) {
          std::optional<B3DVertexSkin> skin;  // made for the first part
          for (const B3DTris &group : m.groups)
            if (group.tris.count) part(*node, m, group, skin);
        }
      nodes(node->children);
    }
  }

  // One part of the group's triangles (those naming vertices the mesh has) and the vertices
  // they use, in the mesh's order.
  void part(const B3DNode &node, const B3DMesh &m, const B3DTris &group, std::optional<B3DVertexSkin> &skin) {
    const Int vertices = m.vertices.count(), count = group.tris.count;
    MeshPart &p = mesh.parts.emplace_back();
    MeshBase &b = p.base;
    // The vertices the triangles use are marked while they are copied.
    std::unique_ptr<Byte[]> mark(new Byte[size_t(vertices) + 1]());
    // Usually every triangle names vertices the mesh has: then they are copied as they are.
    b.create(0, 0, count, 0, TRI_VERTICES);
    if (!B3DCopyIndexes(group.tris.data, Long(count) * 3, b.triVertices, vertices, mark.get())) {
      Int kept = 0;
      for (Int i = 0; i < count; i++) kept += B3DTriFits(group.tri(i), vertices);
      if (!kept) {
        mesh.parts.pop_back();
        return;
      }
      b.create(0, 0, kept, 0, TRI_VERTICES);
      std::fill_n(mark.get(), vertices, Byte(0));
      Int t = 0;
      for (Int i = 0; i < count; i++)
        if (VecI tri = group.tri(i); B3DTriFits(tri, vertices)) {
          b.triVertices[t++] = tri;
          mark[size_t(tri.x)] = mark[size_t(tri.y)] = mark[size_t(tri.z)] = 1;
        }
    }
    p.setName(node.name);
    if (B3DAllMarked(mark.get(), vertices)) {
      vertexData(node, m, b, vertices, [](Int n) { return n; }, skin);
    } else {
      // The used vertices numbered in the mesh's order: source[n] is the mesh's vertex numbered
      // n; the triangles renumbered.
      std::unique_ptr<Int[]> source(new Int[size_t(vertices)]);
      Int used = 0;
      for (Int v = 0; v < vertices; v++) {
        source[size_t(used)] = v;
        used += mark[size_t(v)];
      }
      std::unique_ptr<Int[]> number(new Int[size_t(vertices)]);
      for (Int n = 0; n < used; n++) number[size_t(source[size_t(n)])] = n;
      for (Int i = 0; i < b.triCount; i++) {
        VecI &t = b.triVertices[i];
        t = VecI(number[size_t(t.x)], number[size_t(t.y)], number[size_t(t.z)]);
      }
      vertexData(node, m, b, used, [&](Int n) { return source[size_t(n)]; }, skin);
    }
    if (!b.normal) b.setNormals();
    if (b.uv0 && b.uv1 && B3DSwapsSets(model, group.brush)) std::swap(b.uv0, b.uv1);
    if (want_part_materials) part_materials.New() = UInt(group.brush) < model.brushes.size() ? group.brush : -1;
  }

  // The part's vertex arrays for the mesh's vertices source(0 .. used - 1), increasing.
  template <typename Source>
  void vertexData(const B3DNode &node, const B3DMesh &m, MeshBase &b, Int used, Source source, std::optional<B3DVertexSkin> &skin) {
    const Bool skinned = !m.bones.empty();
    const UInt flag = VERTEX_POSITION | (m.has_normals ? UInt(VERTEX_NORMAL) : 0u) | (m.uv_sets >= 1 ? UInt(VERTEX_UV0) : 0u) |
                      (m.uv_sets >= 2 ? UInt(VERTEX_UV1) : 0u) | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u);
    b.vertexCount = used;
    b.include(flag);
    vertexValues(node, m.vertices, source, b);
    if (skinned) {
      if (!skin) skin.emplace(m);
      ImportWeightPacker(skeleton, &renumber).packEach(used, [&](Int n) { return skin->of(source(n)); }, b.bones, b.weights);
    }
  }

  // The part's positions (placed by the node's world matrix), normals (turned by its axes) and
  // coordinate sets from the mesh's vertices source(0 .. b.vertexCount - 1), one pass over them.
  // 16 bytes are read at a position or normal of every vertex but the mesh's last (a record
  // holds at least the position, so the next one's follows) and written at every one but the
  // part's last (the next vertex's is written after it).
  template <typename Source> static void vertexValues(const B3DNode &node, const B3DVertices &vertex, Source source, MeshBase &b) {
    const B3DFrameLanes world(node.world);
    Matrix3 axes = node.world;
    axes.normalize();
    const B3DFrameLanes turn(axes);
    const Long normal = vertex.normal, uv0 = vertex.uv[0], uv1 = vertex.uv[1];
    const Bool plain_sets = vertex.uv_values == 2;  // the two coordinates read as they lie
    Vec *const position = b.position, *const normals = b.normal;
    Vec2 *const coordinates0 = b.uv0, *const coordinates1 = b.uv1;
    auto value = [&](Int n, Bool read_whole, Bool write_whole) __attribute__((always_inline)) {
      const Int v = source(n);
      const Byte *record = vertex.at(v);
      B3DStoreVec(position[n], world.place(B3DLoadVec(record, read_whole)), write_whole);
      if (normals) B3DStoreVec(normals[n], turn.turn(B3DLoadVec(record + normal, read_whole)), write_whole);
      if (plain_sets) {
        if (coordinates0) std::memcpy(&coordinates0[n], record + uv0, 8);
        if (coordinates1) std::memcpy(&coordinates1[n], record + uv1, 8);
      } else {
        if (coordinates0) coordinates0[n] = vertex.coordinates(v, 0);
        if (coordinates1) coordinates1[n] = vertex.coordinates(v, 1);
      }
    };
    // The vertices are in increasing order, so only the part's last can be the mesh's last.
    const Int last = b.vertexCount - 1;
    for (Int n = 0; n < last; n++) value(n, true, true);
    if (last >= 0) value(last, source(last) < vertex.count() - 1, false);
  }
};
}  // namespace

void CreateB3DParts(const B3DModel &model, const Skeleton &skeleton, const ImportBoneBytes &renumber, Mesh &mesh, Memp<Int> part_materials,
                    Bool want_part_materials) {
  B3DPartMaker{model, skeleton, renumber, mesh, part_materials, want_part_materials}.nodes(model.roots);
}
}  // namespace XN
