#include "import/ImportPSK.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "animation/Skeleton.h"
#include "file/File.h"
#include "file/TextFile.h"
#include "geometry/Box.h"
#include "geometry/CellGrid3D.h"
#include "import/Import.h"
#include "import/ImportBytes.h"
#include "import/ImportSkinned.h"
#include "import/PSKFile.h"
#include "import/RemoveNubBones.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "mesh/MeshVertexMatch.h"
#include "mesh/PositionsApart.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
// The weld's tolerances: positions and texture coordinates within 3.5e-5, normals (none here).
constexpr Flt PSKWeldEps = 3.5e-5f, PSKWeldCos = 0.999f;

struct PSKWedge {
  UInt point;
  Vec2 uv;
};
struct PSKFace {
  UInt wedges[3];
  Byte material;
};
struct PSKWeight {
  Flt weight;
  Int point, bone;
};
// Wedges: point (16 bits, then 2 of padding), texture coordinates, material and padding. Faces:
// three wedges (16 bits each), material, auxiliary material, smoothing groups (32 bits).
// Weights: weight, point, bone.
PSKWedge ReadPSKWedge(const Byte *p) { return PSKWedge{ImportU16(p), Vec2(ImportF32(p + 4), ImportF32(p + 8))}; }
PSKFace ReadPSKFace(const Byte *p) { return PSKFace{{ImportU16(p), ImportU16(p + 2), ImportU16(p + 4)}, p[6]}; }
PSKWeight ReadPSKWeight(const Byte *p) { return PSKWeight{ImportF32(p), Int(ImportU32(p + 4)), Int(ImportU32(p + 8))}; }
// The records of a PSK file as read: the wedges, faces and weights where they lie in the file.
struct PSKModel {
  std::vector<Vec> points;
  PSKRecordsInPlace<PSKWedge, ReadPSKWedge, 16> wedges;
  PSKRecordsInPlace<PSKFace, ReadPSKFace, 12> faces;
  std::vector<Str8> materials;
  std::vector<PSKBone> bones;
  PSKRecordsInPlace<PSKWeight, ReadPSKWeight, 12> weights;
};
}  // namespace

// Materials: name (64 bytes), texture index, flags, LOD bias and style, ... (24 bytes). The file's
// bytes in must outlive m.
static Bool ReadPSKModel(ImportBytes &in, PSKModel &m) {
  PSKSections f(in);
  if (!f.header() || !f.records(12, m.points, ImportVec)) return false;
  Bool read = f.records(m.wedges) && f.records(m.faces);
  read = read && f.records(88, m.materials, [](const Byte *p) { return PSKText(p, 64); });
  return read && ReadPSKBones(f, m.bones) && f.records(m.weights);
}

// Each point's packed influences from the weights, from the last record to the first; bones
// numbered in the sorted skeleton (old_to_new). False when no weight names a point and a bone.
static Bool PSKPointSkins(const PSKModel &m, const Skeleton &skel, const Memc<Byte> &old_to_new, std::vector<VecB4> &bones,
                          std::vector<VecB4> &weights) {
  size_t points = m.points.size();
  // Per point the end of its list in start[p] (counted, then summed); its weights are put in
  // from there back, first record first, so they come out last record first as start[p] moves
  // down to where its list starts. start[points] is where the lists end.
  std::vector<Int> start(points + 1, 0);
  auto valid = [&](const PSKWeight &w) { return UInt(w.point) < points && UInt(w.bone) < UInt(old_to_new.elms()) && old_to_new[w.bone] != SkelNoBone; };
  for (const PSKWeight w : m.weights)
    if (valid(w)) start[size_t(w.point)]++;
  for (size_t p = 1; p < points; p++) start[p] += start[p - 1];
  if (!points || !start[points - 1]) return false;
  start[points] = start[points - 1];
  auto list = std::make_unique_for_overwrite<BoneWeight[]>(size_t(start[points]));  // every entry is set below
  for (const PSKWeight w : m.weights)
    if (valid(w)) list[size_t(--start[size_t(w.point)])] = BoneWeight{old_to_new[w.bone] + 1, w.weight};
  bones.resize(points);
  weights.resize(points);
  // Neighbouring points often share their list, which is then compared where it lies.
  auto list_of = [&](Int p) { return std::pair<const BoneWeight *, Int>(list.get() + start[size_t(p)], start[size_t(p) + 1] - start[size_t(p)]); };
  ImportWeightPacker(skel).packEach(Int(points), list_of, bones.data(), weights.data());
  return true;
}

// Whether setDuplicates(0, eps, ...) over positions inside box (finite), with its grid of about
// one cell per point, looks at every pair within eps: each axis of several cells has cells at
// least twice as wide as the reach around a point (eps, widened by 2^-20 of the largest
// coordinate and eps), so a pair lies in one cell or in neighbouring ones, which the search visits.
static Bool PSKGridFindsEveryPair(const Box &box, Int points, Flt eps) {
  const CellGrid3D grid(box, points);
  for (Int a = 0; a < 3; a++) {
    const Flt largest = std::max(std::fabs((&box.min.x)[a]), std::fabs((&box.max.x)[a]));
    const Flt reach = eps + (largest + eps) / 1048576;
    if ((&grid.cells.x)[a] > 1 && !((&grid.cell_size.x)[a] >= 2 * reach)) return false;
  }
  return true;
}

// With the points in use surely apart and r's duplicate map each vertex's first vertex of its
// point, whether two vertices (one per wedge) are equal in every value, as the weld compares
// them: only vertices of one point can be, and every search compares those (they lie in one cell
// of any grid), so this is whether a vertex matches an earlier one of its point. known is
// cleared where a point has so many vertices that the search should answer instead.
static Bool PSKPointVerticesMatch(const MeshBase &r, Bool &known) {
  constexpr Int most = 16;  // vertices of one point compared pair by pair
  const VertexMatch equal(r, VERTEX_ALL, PSKWeldEps, PSKWeldCos);
  const size_t n = size_t(r.vertexCount);
  // Per vertex the previous vertex of its point; per first vertex the latest of its point so far
  // and how many there are.
  std::vector<Int> previous(n, -1), latest(n), count(n);
  known = true;
  for (Int v = 0; v < r.vertexCount; v++) {
    const Int first = r.duplicate[v];
    if (first == v) {
      latest[size_t(v)] = v;
      count[size_t(v)] = 1;
      continue;
    }
    if (++count[size_t(first)] > most) return known = false;
    for (Int u = latest[size_t(first)]; u >= 0; u = previous[size_t(u)])
      if (equal.valuesMatch(v, u)) return true;
    previous[size_t(v)] = latest[size_t(first)];
    latest[size_t(first)] = v;
  }
  return false;
}

// The welded geometry of the faces, as one vertex per face corner (its wedge's point, texture
// coordinates and skin) welded by weldVtx(VERTEX_ALL, 3.5e-5, 0.999, true) would give it, with
// the material index as triangle id. Corners holding one wedge are exact copies: the weld keeps
// the first of them and maps the others to it, unless two different wedges are equal too. So
// the equal test is made on one vertex per wedge, in the order the corners first use them, with
// the grid the corners would have; when no two wedges are equal the weld is those vertices with
// the faces' corners renumbered, and otherwise (or with positions that are not finite, which the
// shortcut cannot place) the corners are made and welded. Wedges equal in every value lie within
// 3.5e-5 of each other, so when the duplicate map of positions alone (which the smooth normals
// need) finds no two such vertices and its search looked at every pair, the equal test is not
// made; that map is then left in b. The map needs no search when the points in use are surely
// apart: vertices then share a place only by sharing a point.
static void WeldPSKFaces(MeshBase &b, const PSKModel &m, const std::vector<VecB4> &skin_bones, const std::vector<VecB4> &skin_weights) {
  const Bool skinned = !skin_bones.empty();
  const UInt vertex_flags = VERTEX_POSITION | VERTEX_UV0 | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u);
  auto fill = [&](MeshBase &out, Int v, const PSKWedge &w) {
    out.position[v] = m.points[w.point];
    out.uv0[v] = w.uv;
    if (skinned) {
      out.bones[v] = skin_bones[w.point];
      out.weights[v] = skin_weights[w.point];
    }
  };
  // The corners numbered as the faces come, straight into the triangles of the shortcut's
  // result (its vertices are added once their count is known).
  const Int listed = Int(m.faces.size());
  MeshBase r(0, 0, listed, 0, TRI_VERTICES | TRI_ID);
  Int faces = 0, tris = 0;  // valid faces, and those of them with three different wedges
  // Each wedge's vertex once a face uses it: -1 before, -2 for a wedge whose point does not
  // exist. A face is valid when its wedges exist and none is -2.
  std::vector<Int> vertex_of_wedge(m.wedges.size()), wedge_of_vertex;
  for (size_t w = 0; w < m.wedges.size(); w++) vertex_of_wedge[w] = m.wedges[w].point < m.points.size() ? -1 : -2;
  auto valid = [&, wedge_count = m.wedges.size()](const PSKFace &face) {
    for (UInt w : face.wedges)
      if (w >= wedge_count || vertex_of_wedge[w] == -2) return false;
    return true;
  };
  wedge_of_vertex.reserve(m.wedges.size());
  for (const PSKFace face : m.faces) {
    if (!valid(face)) continue;
    faces++;
    Int corner[3];
    for (Int c = 0; c < 3; c++) {
      const UInt w = face.wedges[c];
      if (vertex_of_wedge[w] < 0) {
        vertex_of_wedge[w] = Int(wedge_of_vertex.size());
        wedge_of_vertex.push_back(Int(w));
      }
      corner[c] = vertex_of_wedge[w];
    }
    if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) continue;  // corners welded together
    r.triVertices[tris] = VecI(corner[2], corner[1], corner[0]);
    r.triId[tris++] = face.material;
  }
  const Int wedges = Int(wedge_of_vertex.size());
  // The points the vertices use, each once; each vertex's first vertex of its point goes into
  // the duplicate map, which is the map of positions when the points are surely apart (the
  // search's own answer: a vertex then finds nothing in the neighbour cells and, among the
  // earlier ones of its cell, only that exact copy as a representative); otherwise the search
  // makes it.
  std::vector<Int> first_of_point;
  Int points_in_use = 0;
  Bool shortcut = false;  // fewer vertices than corners, at finite positions (which the shortcut can place)
  if (wedges < faces * 3) {
    r.exclude(VERTEX_ALL);
    r.vertexCount = wedges;
    r.include(vertex_flags | VERTEX_DUPLICATE);
    first_of_point.assign(m.points.size(), -1);
    shortcut = true;
    for (Int v = 0; v < wedges; v++) {
      const PSKWedge &w = m.wedges[size_t(wedge_of_vertex[size_t(v)])];
      fill(r, v, w);
      const Vec &p = r.position[v];
      shortcut &= p.x * 0 + p.y * 0 + p.z * 0 == 0;  // 0 times a coordinate is 0 when it is finite, else NaN
      if (first_of_point[w.point] < 0) {
        first_of_point[w.point] = v;
        points_in_use++;
      }
      r.duplicate[v] = first_of_point[w.point];
    }
  }
  if (shortcut) {
    // The points in use as listed in the file, through a list only when some are not: the test's
    // answer does not depend on their order.
    std::vector<Int> used;
    if (size_t(points_in_use) < m.points.size())
      for (size_t p = 0; p < m.points.size(); p++)
        if (first_of_point[p] >= 0) used.push_back(Int(p));
    Box box;  // of the points in use, which the vertices' positions are
    r.getBox(box);
    const Bool points_apart = PositionsSurelyApart(m.points.data(), used.empty() ? nullptr : used.data(), points_in_use, PSKWeldEps, &box);
    // With the points apart, every vertex is its own in the map exactly when no two share a point.
    Bool apart = points_in_use == wedges;
    if (!points_apart) {
      r.setDuplicates(0, PSKWeldEps, PSKWeldCos);
      apart = true;
      for (Int v = 0; v < wedges && apart; v++) apart = r.duplicate[v] == v;
    }
    Bool search = !apart;  // the equal test made through the search
    if (points_apart && !apart) {
      Bool known;
      apart = !PSKPointVerticesMatch(r, known);
      search = !known;
    } else if (!points_apart && apart) {
      search = !PSKGridFindsEveryPair(box, wedges, PSKWeldEps);
    }
    if (search) {
      std::vector<Int> dup(static_cast<size_t>(wedges));
      r.duplicatesOf(nullptr, nullptr, wedges, dup.data(), VERTEX_ALL, PSKWeldEps, PSKWeldCos, faces * 3);
      apart = true;
      for (Int v = 0; v < wedges && apart; v++) apart = dup[size_t(v)] == v;
    }
    if (apart) {
      if (tris < listed) {
        MeshBase kept(0, 0, tris, 0, TRI_VERTICES | TRI_ID);
        std::copy(r.triVertices, r.triVertices + tris, kept.triVertices);
        std::copy(r.triId, r.triId + tris, kept.triId);
        r.exclude(TRI_ALL);
        r.triCount = tris;
        r.include(TRI_VERTICES | TRI_ID);
        r.copyTris(kept);
      }
      r.removeDegenerateFaces();  // keeps the vertices and their duplicate map
      Swap(b, r);
      return;
    }
  }

  b.create(faces * 3, 0, faces, 0, vertex_flags | TRI_ID);
  Int t = 0;
  for (const PSKFace face : m.faces) {
    if (!valid(face)) continue;
    for (Int c = 0; c < 3; c++) fill(b, t * 3 + c, m.wedges[face.wedges[c]]);
    b.triVertices[t] = VecI(t * 3 + 2, t * 3 + 1, t * 3);
    b.triId[t] = face.material;
    t++;
  }
  b.weldVtx(VERTEX_ALL, PSKWeldEps, PSKWeldCos, true);
}

// b split into mesh's parts by triangle id, as b.copyToMesh(mesh, ~TRI_ID) does: part k (k from
// 0 to the largest id) the triangles of id k in order and the vertices they use in order, with
// b's vertex arrays (positions, normals, texture coordinates, bones and weights, all b has);
// then the mesh's box. The triangles are grouped by part first, so each part reads only its own.
static void SplitPSKParts(const MeshBase &b, Mesh &mesh) {
  mesh.del();
  // The triangles as runs of one id, as files mostly list a material's faces together: each run
  // is counted and moved as a whole, not triangle by triangle.
  struct Run {
    Int id, start, count;
  };
  std::vector<Run> runs;
  Int parts = 0;
  for (Int t = 0, end; t < b.triCount; t = end) {
    const Int id = b.triId[t];
    for (end = t + 1; end < b.triCount && b.triId[end] == id;) end++;
    runs.push_back({id, t, end - t});
    parts = std::max(parts, id + 1);
  }
  mesh.MeshLod::create(parts);
  // Part k's triangles are part_tris[first[k]] up to part_tris[first[k + 1]], in order (a
  // counting sort of the triangles' corners, so each part then reads its own in a row).
  std::vector<Int> first(size_t(parts) + 1, 0);
  for (const Run &run : runs) first[size_t(run.id) + 1] += run.count;
  for (size_t k = 1; k <= size_t(parts); k++) first[k] += first[k - 1];
  std::vector<Int> next(first.begin(), first.end() - 1);
  auto part_tris = std::make_unique_for_overwrite<VecI[]>(size_t(b.triCount));
  for (const Run &run : runs) {
    std::copy(b.triVertices + run.start, b.triVertices + run.start + run.count, part_tris.get() + next[size_t(run.id)]);
    next[size_t(run.id)] += run.count;
  }
  // Per vertex the last part that uses it, and its index there.
  std::vector<Int> used_by(size_t(b.vertexCount), -1), index(size_t(b.vertexCount));
  const UInt part_flag = b.flag() & ~UInt(TRI_ID | MESH_ADJACENCY);
  for (Int k = 0; k < parts; k++) {
    const VecI *tris = part_tris.get() + first[size_t(k)];
    const Int tri_count = first[size_t(k) + 1] - first[size_t(k)];
    Int vertices = 0;
    for (Int i = 0; i < tri_count; i++)
      for (Int v : {tris[i].x, tris[i].y, tris[i].z})
        if (used_by[size_t(v)] != k) {
          used_by[size_t(v)] = k;
          vertices++;
        }
    MeshBase &part = mesh.parts[size_t(k)].base;
    part.create(vertices, 0, tri_count, 0, part_flag);
    // Every array through a local pointer: a write to the byte arrays (bones, weights) could
    // otherwise change any pointer the loop uses, which would then be loaded again per vertex.
    const Int *used = used_by.data();
    Int *index_of = index.data();
    const Vec *position = b.position, *normal = b.normal;
    const Vec2 *uv = b.uv0;
    const VecB4 *bones = b.bones, *weights = b.weights;
    Vec *part_position = part.position, *part_normal = part.normal;
    Vec2 *part_uv = part.uv0;
    VecB4 *part_bones = part.bones, *part_weights = part.weights;
    for (Int v = 0, to = 0; to < vertices; v++)
      if (used[v] == k) {
        index_of[v] = to;  // vertices numbered in their order
        part_position[to] = position[v];
        if (normal) part_normal[to] = normal[v];
        if (uv) part_uv[to] = uv[v];
        if (bones) part_bones[to] = bones[v];
        if (weights) part_weights[to] = weights[v];
        to++;
      }
    for (Int i = 0; i < tri_count; i++) part.triVertices[i] = VecI(index[size_t(tris[i].x)], index[size_t(tris[i].y)], index[size_t(tris[i].z)]);
  }
  mesh.setBox();
}

// The mesh of the faces: one part per material index, welded, with smooth normals.
static void BuildPSKMesh(Mesh &mesh, const PSKModel &m, const Skeleton &skel, const Memc<Byte> &old_to_new, Memp<Int> part_materials) {
  std::vector<VecB4> skin_bones, skin_weights;
  PSKPointSkins(m, skel, old_to_new, skin_bones, skin_weights);
  MeshBase b;
  WeldPSKFaces(b, m, skin_bones, skin_weights);
  if (!b.duplicate) b.setDuplicates(0, PSKWeldEps, PSKWeldCos);
  // A map where every vertex is its own changes no normal: without it the sums skip its lookups.
  Bool own = true;
  for (Int v = 0; v < b.vertexCount && own; v++) own = b.duplicate[v] == v;
  if (own) b.exclude(VERTEX_DUPLICATE);
  b.setNormals();
  b.exclude(VERTEX_DUPLICATE);
  SplitPSKParts(b, mesh);
  if (ImportWanted(part_materials))  // a material index the material records do not have names none
    for (Int p = 0; p < mesh.partCount(); p++) part_materials.New() = p < Int(m.materials.size()) ? p : -1;
  mesh.excludeWhiteVtxColor();
}

// The text after "Original Bitmap:" up to a following "Path:", without the blanks around it.
static Str PSKBitmapName(CChar *after) {
  Str name = after;
  if (Int path = TextPosI(name, u"Path:"); path >= 0) name.clip(path);
  Int end = name.length();
  while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\t')) end--;
  name.clip(end);
  Int start = 0;
  while (start < end && (name[start] == ' ' || name[start] == '\t')) start++;
  return name.remove(0, start);
}

// Colour maps from the exporter's side file "X_ModelInfo_<name>.LOG" beside the model.
static void ReadPSKSideFile(const Str &name, Memp<ImportMaterial> materials) {
  Str side = PathParent(name, 1);
  side += u"X_ModelInfo_";
  side += PathNoExtension(PathBaseName(name));
  side += u".LOG";
  TextFile f;
  if (!f.read(side)) return;
  Str line;
  Bool found = false;
  while (!found && !f.end()) {
    f.getLine(line);
    found = Starts(line, u"= materials =");
  }
  Int index = -1;
  constexpr CChar bitmap[] = u"Original Bitmap:";
  while (found && !f.end()) {
    f.getLine(line);
    if (Contains(line, u"* Index:")) index++;
    if (Int at = TextPosI(line, bitmap); at >= 0 && index >= 0 && index < materials.elms())
      materials[index]->texts[IMPORT_COLOR_MAP] = PSKBitmapName(static_cast<CChar *>(line) + at + Int(sizeof(bitmap) / sizeof(Char)) - 1);
  }
}

Bool ImportPSK(const Str &name, Mesh *mesh, Skeleton *skeleton, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  if (skeleton) skeleton->del();
  materials.clear();
  part_materials.clear();
  ImportBytes bytes;
  PSKModel m;
  {
    File f;
    if (!f.read(name) || !bytes.read(f) || !ReadPSKModel(bytes, m)) return false;
  }

  Skeleton skel;
  CreatePSKSkeleton(skel, m.bones);
  Memc<Byte> old_to_new;
  skel.sortBones(old_to_new);
  if (mesh) BuildPSKMesh(*mesh, m, skel, old_to_new, part_materials);
  if (ImportWanted(materials)) {
    for (const Str8 &material : m.materials) materials.New().texts[IMPORT_NAME] = material;  // through the 8-bit code page
    ReadPSKSideFile(name, materials);
    Str folder = PathParent(name, 1);
    for (Int i = materials.elms() - 1; i >= 0; i--) materials[i]->fixPaths(folder);
  }
  RemoveNubBones(mesh, skel, {});
  if (mesh) {
    mesh->mirrorXSwapYZ();
    mesh->skeleton(&skel);  // the bone map names the skeleton's bones
    mesh->skeleton(nullptr);
  }
  if (skeleton) {
    *skeleton = skel;
    skeleton->rightToLeft();
    skeleton->setBoneTypes();
    skeleton->setBoneShapes();
  }
  return true;
}
}  // namespace XN
