// MeshSimplify: corners read from and written to geometry and blended, and the remaining
// triangles written out as plain welded triangles.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/CellGrid3D.h"
#include "math/Color.h"
#include "memory/RadixSort.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshPart.h"
#include "mesh/MeshSimplify.h"
#include "mesh/MeshVertex.h"
#include "mesh/MeshVertexMatch.h"

namespace XN {
namespace {
constexpr UInt SimplifyOutputArrays = 0xF80001F3;  // every vertex array but tangents, binormals and the duplicate map
constexpr Flt SimplifyByteToUnit = 1.0f / 255;
constexpr Flt SimplifyOutputEps = 3.5e-5f, SimplifyOutputCos = 0.999f;

// Whether the duplicate map of mesh compares every pair of vertices within the weld's reach:
// the reach of a point then spans at most two cells per axis, so each nearby vertex lies in its
// own cell or a neighbour.
Bool SimplifyGridSeesAllPairs(const MeshBase &mesh) {
  Box box;
  mesh.getBox(box);
  const CellGrid3D grid(box, mesh.vertexCount);
  const Flt cells[3] = {Flt(grid.cells.x), Flt(grid.cells.y), Flt(grid.cells.z)}, size[3] = {grid.cell_size.x, grid.cell_size.y, grid.cell_size.z};
  const Flt lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
  for (Int a = 0; a < 3; a++) {
    Flt far = std::fmax(std::fabs(lo[a]), std::fabs(hi[a]));
    Flt reach = 2 * (SimplifyOutputEps + (far + SimplifyOutputEps) / 1048576);
    if (cells[a] > 1 && !(size[a] >= 2 * reach)) return false;
  }
  return true;
}

// Calls pair(a, b) for the pairs of vertices of mesh (finite positions) that lie within the
// weld's reach of each other on every axis, as its position test reads it, until pair returns
// false; false then. The vertices sorted by x, then z: each is compared with those following it
// while x is within reach, skipping the rest of a run of its own x once z is past reach (one
// key of both sorts them, compared as one number). points: the sweep's array, kept for the next
// call.
template <typename F> Bool SimplifyEachNearPair(const MeshBase &mesh, Memc<MeshSimplify::NearPoint> &points, F pair) {
  using Point = MeshSimplify::NearPoint;
  const Int n = mesh.vertexCount;
  points.setNum(n);
  Point *order = points.data();
  for (Int i = 0; i < n; i++) {
    const Vec &pos = mesh.position[i];
    order[i] = {ULong(RadixKey(pos.x)) << 32 | RadixKey(pos.z), pos, i, 0};
  }
  std::sort(order, order + n, [](const Point &a, const Point &b) { return a.key < b.key; });
  for (Int i = n - 1; i >= 0; i--) order[i].run_end = i + 1 < n && order[i + 1].pos.x == order[i].pos.x ? order[i + 1].run_end : i + 1;
  for (Int i = 0; i < n; i++) {
    const Point &a = order[i];
    for (Int k = i + 1; k < n && std::fabs(order[k].pos.x - a.pos.x) <= SimplifyOutputEps; k++) {
      const Point &b = order[k];
      if (b.pos.x == a.pos.x && b.pos.z - a.pos.z > SimplifyOutputEps) {  // the rest of the run lies farther in z
        k = b.run_end - 1;
        continue;
      }
      if (std::fabs(b.pos.y - a.pos.y) <= SimplifyOutputEps && std::fabs(b.pos.z - a.pos.z) <= SimplifyOutputEps && !pair(a.vertex, b.vertex))
        return false;
    }
  }
  return true;
}
Bool SimplifyFinitePositions(const MeshBase &mesh) {
  for (Int v = 0; v < mesh.vertexCount; v++)
    if (!std::isfinite(mesh.position[v].x + mesh.position[v].y + mesh.position[v].z)) return false;
  return true;
}

// The weld of the output when all its vertices equal to one another are exact copies (one
// vertex record with one corner, found by hashing here): the weld keeps the first copy of each,
// in the order of first use, and nothing else merges. That holds when every kept vertex equals
// itself in the weld's test (the caller asks SimplifySelfEqual first) and the duplicate map of
// the kept vertices alone, seeing every nearby pair, finds no two equal; mesh then holds them
// and the faces that the weld keeps (removeDegenerateFaces drops those whose corners merged).
// False otherwise (or when unsure), mesh to be written again. That map finds no two equal
// exactly when no two vertices within reach of each other pass the test (the later one of the
// pair searching): while none has found a match, every vertex is a representative that the
// later one of any such pair searches and finds; so the near pairs are tested both ways, without
// the map. earlier: per vertex the previous one of its vertex record (same position), or -1; a
// pair of a record that passes answers first, before the near pairs are sought.
Bool WeldedCopies(MeshBase &mesh, const Memc<Int> &earlier, Memc<MeshSimplify::NearPoint> &points) {
  VertexMatch same(mesh, VERTEX_ALL, SimplifyOutputEps, SimplifyOutputCos);
  for (Int i = 0; i < mesh.vertexCount; i++)
    for (Int e = earlier[i]; e >= 0; e = earlier[e])
      if (same(i, e)) return false;
  if (!SimplifyGridSeesAllPairs(mesh) || !SimplifyFinitePositions(mesh)) return false;
  if (!SimplifyEachNearPair(mesh, points, [&](Int a, Int b) { return !same(a, b) && !same(b, a); })) return false;
  mesh.removeDegenerateFaces();
  return true;
}
// Whether every vertex of mesh equals itself in the weld's test.
Bool SimplifySelfEqual(const MeshBase &mesh) {
  VertexMatch same(mesh, VERTEX_ALL, SimplifyOutputEps, SimplifyOutputCos);
  for (Int i = 0; i < mesh.vertexCount; i++)
    if (!same(i, i)) return false;
  return true;
}

// Per vertex of mesh (finite positions) whether the weld's duplicate map may pair it with
// another: another vertex lies within the weld's reach on every axis, or the vertex fails the
// weld's test with itself (none does when self_equal). The others, alone, match only their own
// copies.
void SimplifyCrowdedVertices(const MeshBase &mesh, Bool self_equal, Memc<Bool> &crowded, Memc<MeshSimplify::NearPoint> &points) {
  const VertexMatch same(mesh, VERTEX_ALL, SimplifyOutputEps, SimplifyOutputCos);
  crowded.setNum(mesh.vertexCount);
  for (Int i = 0; i < mesh.vertexCount; i++) crowded[i] = !self_equal && !same(i, i);
  SimplifyEachNearPair(mesh, points, [&](Int a, Int b) { return crowded[a] = crowded[b] = true; });
}

// Whether two corners hold the same bytes (memcmp's equality), in 16-byte compares: the last
// one overlaps the one before it.
Bool SimplifySameCorner(const MeshSimplify::Corner &a, const MeshSimplify::Corner &b) {
  constexpr size_t size = sizeof(MeshSimplify::Corner);
  static_assert(size >= 16, "at least one whole compare");
  const Byte *x = reinterpret_cast<const Byte *>(&a), *y = reinterpret_cast<const Byte *>(&b);
  __m128i same = _mm_set1_epi8(-1);
  for (size_t at = 0; at < size; at += 16) {
    const size_t from = at + 16 <= size ? at : size - 16;
    same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(x + from)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + from))));
  }
  return _mm_movemask_epi8(same) == 0xFFFF;
}

// to[v] = from[id[at[v]]] for the count elements v of size bytes, by fixed-size copies for the
// common sizes (a copy of a size known only at run time is a library call); N 0: size.
template <size_t N> void SimplifyGatherSized(Byte *to, const Byte *from, size_t size, const Int *id, const Int *at, Int count) {
  const size_t n = N ? N : size;
  for (Int v = 0; v < count; v++) std::memcpy(to + size_t(v) * n, from + size_t(id[at[v]]) * n, n);
}
void SimplifyGather(Byte *to, const Byte *from, size_t size, const Int *id, const Int *at, Int count) {
  switch (size) {
    case 4: return SimplifyGatherSized<4>(to, from, size, id, at, count);
    case 8: return SimplifyGatherSized<8>(to, from, size, id, at, count);
    case 12: return SimplifyGatherSized<12>(to, from, size, id, at, count);
    case 16: return SimplifyGatherSized<16>(to, from, size, id, at, count);
    default: return SimplifyGatherSized<0>(to, from, size, id, at, count);
  }
}

void SetSimplifiedFrames(MeshBase &mesh, UInt flag) {
  if (flag & VERTEX_TANGENT) mesh.setTangents();
  if (flag & VERTEX_BINORMAL) mesh.setBinormals();
}
}  // namespace

MeshSimplify::Corner MeshSimplify::Corner::Blank() {
  const MeshVertex blank;
  const VecB4 m = blank.material;
  return {blank.position2, blank.normal, blank.uv0, blank.uv1, blank.uv2, blank.color.asVec4(), Vec4(m.x, m.y, m.z, m.w) * SimplifyByteToUnit,
          blank.bones, blank.weights, blank.size};
}

// What MeshVertex::from reads, array by array: each corner starts blank and takes the arrays
// mesh has.
void MeshSimplify::Corner::FromEach(const MeshBase &mesh, Corner *out) {
  const Int n = mesh.vertexCount;
  const Corner blank = Blank();
  for (Int i = 0; i < n; i++) out[i] = blank;
  auto take = [&](const auto *array, auto Corner::*field) {
    if (array)
      for (Int i = 0; i < n; i++) out[i].*field = array[i];
  };
  take(mesh.position2, &Corner::position2);
  take(mesh.normal, &Corner::normal);
  take(mesh.uv0, &Corner::uv0);
  take(mesh.uv1, &Corner::uv1);
  take(mesh.uv2, &Corner::uv2);
  take(mesh.bones, &Corner::bones);
  take(mesh.weights, &Corner::weights);
  take(mesh.size, &Corner::size);
  if (mesh.color)
    for (Int i = 0; i < n; i++) out[i].color = mesh.color[i].asVec4();
  if (mesh.material)
    for (Int i = 0; i < n; i++) {
      const VecB4 m = mesh.material[i];
      out[i].material = Vec4(m.x, m.y, m.z, m.w) * SimplifyByteToUnit;
    }
}

// What MeshVertex::to writes of a vertex holding its corner, straight into the arrays mesh has
// (tangent and binormal zero), array by array; positions are left to the caller.
void MeshSimplify::Corner::ToEach(MeshBase &mesh, const Corner *const *corner) {
  const Int n = mesh.vertexCount;
  auto give = [&](auto *array, auto Corner::*field) {
    if (array)
      for (Int v = 0; v < n; v++) array[v] = corner[v]->*field;
  };
  auto fill = [&](auto *array, const auto &value) {
    if (array)
      for (Int v = 0; v < n; v++) array[v] = value;
  };
  give(mesh.normal, &Corner::normal);
  fill(mesh.tangent, Vec(0, 0, 0));
  fill(mesh.binormal, Vec(0, 0, 0));
  give(mesh.position2, &Corner::position2);
  give(mesh.uv0, &Corner::uv0);
  give(mesh.uv1, &Corner::uv1);
  give(mesh.uv2, &Corner::uv2);
  if (mesh.color)
    for (Int v = 0; v < n; v++) mesh.color[v] = Color(corner[v]->color);
  if (mesh.material)
    for (Int v = 0; v < n; v++) {
      const Vec4 &material = corner[v]->material;
      Flt sum = material.x + material.y + material.z + material.w;
      Color m(sum != 0 ? material / sum : material);
      mesh.material[v] = VecB4(m.r, m.g, m.b, m.a);
    }
  give(mesh.bones, &Corner::bones);
  give(mesh.weights, &Corner::weights);
  give(mesh.size, &Corner::size);
  if (mesh.duplicate)
    for (Int v = 0; v < n; v++) mesh.duplicate[v] = v;
  fill(mesh.vertexFlag, Byte(0));  // corners carry no vertex flags
}

// The triangles of slots (in output order) into dest with the arrays flag, welded as the
// generic weld of every corner written apart would leave them. Each distinct output vertex (a
// vertex record with one corner, exact copies found by hashing) is written once; when the weld
// would keep just those, that is the result. Otherwise the duplicate map of the corners is
// found over the distinct vertices standing in for them, and only the kept corners are written.
void MeshSimplify::store(MeshBase &dest, const Memc<Int> &slots, UInt flag) {
  const Int n = slots.elms(), corner_count = 3 * n;
  // The arrays read per corner, through plain pointers; no corner attributes when cs is null.
  const Int *slot = slots.data();
  const Triangle *tri = tris.data();
  const Corners *cs = corners.elms() ? corners.data() : nullptr;
  const Vec *record_pos = vtx_pos.data();
  // Per corner its vertex; per vertex its first corner and the previous one of its record.
  Memc<Int> &id = out_id, &first = out_first, &next = out_next, &record_last = out_record_last;
  first.clear();
  next.clear();
  id.setNum(corner_count);
  record_last.setNum(vtx_pos.elms());
  Int *id_of = id.data(), *last_of = record_last.data();
  std::fill(last_of, last_of + record_last.elms(), -1);
  auto corner_of = [&](Int c) -> const Corner & { return cs[slot[c / 3]].corner[c % 3]; };
  Memc<const Corner *> &first_corner = out_first_corner;  // with corners: per vertex its first corner
  first_corner.clear();
  for (Int j = 0, c = 0; j < n; j++) {
    const Int *records = tri[slot[j]].vtx;
    const Corner *three = cs ? cs[slot[j]].corner : nullptr;
    for (Int k = 0; k < 3; k++, c++) {
      Int record = records[k], v = last_of[record];
      if (cs)
        while (v >= 0 && !SimplifySameCorner(three[k], *first_corner.data()[v])) v = next.data()[v];
      if (v < 0) {
        v = first.elms();
        first.add(c);
        if (cs) first_corner.add(three + k);
        next.add(last_of[record]);
        last_of[record] = v;
      }
      id_of[c] = v;
    }
  }
  // The faces of mesh, each given its corners.
  auto put_faces = [&](MeshBase &mesh, auto corners_of_face) {
    for (Int j = 0, f = 0; j < n; j++) {
      VecI face;
      if (corners_of_face(j, face)) mesh.triVertices[f++] = face;
    }
  };
  // mesh with vertices vertices (the corners at) and faces faces.
  auto write = [&](MeshBase &mesh, const Memc<Int> &at, Int faces, auto corners_of_face) {
    mesh.create(at.elms(), 0, faces, 0, flag);
    const Corner blank = Corner::Blank();
    Bool attributes = false;  // whether a corner writes anything (mesh has a vertex array besides positions)
    for (const MeshArray &array : MeshArrays) attributes |= array.group == MeshElementGroup::VERTEX && array.flag != VERTEX_POSITION && array.in(mesh);
    const Int *corner_at = at.data();
    Memc<const Corner *> &vertex_corner = out_vertex_corner;
    vertex_corner.setNum(attributes ? at.elms() : 0);
    for (Int v = 0; v < at.elms(); v++) {
      Int c = corner_at[v];
      if (attributes) vertex_corner[v] = cs ? &corner_of(c) : &blank;
      mesh.position[v] = record_pos[tri[slot[c / 3]].vtx[c % 3]];
    }
    if (attributes) Corner::ToEach(mesh, vertex_corner.data());
    put_faces(mesh, corners_of_face);
  };
  Memc<Int> &copy_of = out_copy_of;  // per corner its last exact copy before it, or -1
  copy_of.clear();
  auto find_copies = [&] {
    copy_of.setNum(corner_count);
    Int *last = next.data(), *copy = copy_of.data();  // next now per distinct vertex its last corner so far
    std::fill(last, last + next.elms(), -1);
    for (Int c = 0; c < corner_count; c++) {
      copy[c] = last[id_of[c]];
      last[id_of[c]] = c;
    }
  };
  if (first.elms() < corner_count) {
    write(dest, first, n, [&](Int j, VecI &face) {
      face = VecI(id_of[3 * j], id_of[3 * j + 1], id_of[3 * j + 2]);
      return true;
    });
    const Bool self_equal = SimplifySelfEqual(dest);
    if (self_equal && WeldedCopies(dest, next, out_near)) return;
    find_copies();
    if (SimplifyFinitePositions(dest)) {
      Memc<Int> &dup = out_dup, &kept = out_kept;  // per corner its representative, then its kept vertex; per kept vertex its corner
      kept.clear();
      dup.setNum(corner_count);
      // A corner of a vertex alone stands for itself when it is the vertex's first and for that
      // first otherwise (the search finds nothing else within reach, and each copy its first);
      // only the corners of crowded vertices are searched, on the grid of all the corners, where
      // the corners left out pass no position test with them.
      Memc<Bool> crowded;
      SimplifyCrowdedVertices(dest, self_equal, crowded, out_near);
      Memc<Int> searched, searched_vertex, searched_copy, searched_dup;  // per corner searched: the corner, its vertex and copy among the searched, its map
      Int *dup_of = dup.data();
      const Int *first_of = first.data(), *copy = copy_of.data();
      const Bool *crowded_at = crowded.data();
      for (Int c = 0; c < corner_count; c++) {
        if (!crowded_at[id_of[c]]) {
          dup_of[c] = first_of[id_of[c]];
          continue;
        }
        dup_of[c] = searched.elms();  // its index among the searched until the map is known
        searched_copy.add(copy[c] >= 0 ? dup_of[copy[c]] : -1);
        searched_vertex.add(id_of[c]);
        searched.add(c);
      }
      searched_dup.setNum(searched.elms());
      if (searched.elms())
        dest.duplicatesOf(searched_vertex.data(), searched_copy.data(), searched.elms(), searched_dup.data(), VERTEX_ALL, SimplifyOutputEps,
                          SimplifyOutputCos, corner_count);
      for (Int s = 0; s < searched.elms(); s++) dup_of[searched[s]] = searched[searched_dup[s]];
      Memc<Int> &remap = out_remap;
      remap.setNum(corner_count);
      Int *kept_at = remap.data();
      for (Int c = 0; c < corner_count; c++)
        if (dup_of[c] == c) {
          kept_at[c] = kept.elms();
          kept.add(c);
        }
      // Nothing merged: the weld would keep every corner and every face as they are.
      if (kept.elms() < corner_count) {
        for (Int c = 0; c < corner_count; c++) kept_at[c] = kept_at[dup_of[c]];
        Int faces = 0;
        auto apart = [&](Int j, VecI &face) {
          face = VecI(kept_at[3 * j], kept_at[3 * j + 1], kept_at[3 * j + 2]);
          return face.x != face.y && face.y != face.z && face.x != face.z;
        };
        for (Int j = 0; j < n; j++) {
          VecI face;
          faces += apart(j, face) ? 1 : 0;
        }
        // Each kept corner as its vertex in dest, which was written from an equal corner.
        MeshBase welded;
        welded.create(kept.elms(), 0, faces, 0, flag);
        const Int *kept_corner = kept.data();
        for (const MeshArray &array : MeshArrays)
          if (array.group == MeshElementGroup::VERTEX && array.in(welded) && array.in(dest)) {
            const Byte *from = static_cast<const Byte *>(array.in(dest));
            Byte *to = static_cast<Byte *>(array.in(welded));
            SimplifyGather(to, from, size_t(array.elm_size), id_of, kept_corner, kept.elms());
          }
        put_faces(welded, apart);
        welded.removeDegenerateFaces();
        Swap(dest, welded);
        return;
      }
    }
  }
  // Every corner apart, then the generic weld.
  if (copy_of.elms() < corner_count) find_copies();
  first.setNum(corner_count);
  for (Int c = 0; c < corner_count; c++) first[c] = c;
  write(dest, first, n, [](Int j, VecI &face) {
    face = VecI(3 * j, 3 * j + 1, 3 * j + 2);
    return true;
  });
  dest.weldVtxCopies(copy_of.data(), VERTEX_ALL, SimplifyOutputEps, SimplifyOutputCos, true);
}

void MeshSimplify::store(MeshBase &dest, UInt flag) {
  UInt added = 0;
  for (UInt f : part_flags) added |= f;
  UInt f = flag & added;
  out_slots.setNum(triangleCount());
  for (Int j = 0; j < out_slots.elms(); j++) out_slots[j] = order[j];
  store(dest, out_slots, f & SimplifyOutputArrays);
  SetSimplifiedFrames(dest, f);
}

void MeshSimplify::store(std::vector<MeshPart> &parts) {
  Int used = 0;
  for (Int o = 0; o < triangleCount(); o++) {
    Int p = at(o).part;
    if (p + 1 > used) used = p + 1;
  }
  parts.resize(size_t(used));
  Memc<Memc<Int>> &slots = out_part_slots;  // per part, in output order
  slots.setNum(used);
  for (Int o = triangleCount() - 1; o >= 0; o--) {
    Int slot = order[o];
    slots[tris[slot].part].add(slot);
  }
  for (Int j = used - 1; j >= 0; j--) {
    MeshBase &base = parts[size_t(j)].base;
    store(base, slots[j], part_flags[j] & SimplifyOutputArrays);
    if (!base.vertexCount && !base.edgeCount && !base.triCount && !base.quadCount)
      parts.erase(parts.begin() + j);
    else
      SetSimplifiedFrames(base, part_flags[j]);
  }
}
}  // namespace XN
