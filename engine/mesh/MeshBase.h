#pragma once
// MeshBase: the CPU-side geometry of one mesh part: a vertex set and three element sets (edges,
// triangles, quads), each a count and a row of optional parallel arrays. The flag bits below name
// the arrays; which arrays a record has is told only by which pointers are set (flag()). A
// non-null array holds exactly its group's count of elements; a group of count 0 (or less) has
// no arrays, whatever was asked. Vertex indices of edges and faces lie below vertexCount.
//
// The record owns its arrays (engine allocator) and frees them when destroyed; it is never
// copied by assignment (copies go through create from a source). Operations that build a new
// record build it aside and swap it in, so a source may be the destination. Not shared between
// threads while it changes. No operation reports failure: out of memory (also an element count
// whose byte size does not fit an allocation) stops the program with the out-of-memory message
// naming the size.
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "memory/Memp.h"
#include "mesh/SimplifyMode.h"

namespace XN {
namespace Backend {
class ConvexMesh;
class TriangleMesh;
}  // namespace Backend
struct AnimatedSkeleton;
struct Ball;
struct BoneSplit;
struct Color;
struct Material;
struct Box;
struct Capsule;
struct Circle;
struct CellGrid;
struct CellGrid3D;
struct Cone;
class GroupIndex;
class IndexBuffer;
template <typename T> class Meml;
struct Poly;
struct Mesh;
struct MeshLod;
struct MeshPart;
class MeshRender;
struct Matrix;
struct Matrix3;
struct OBox;
struct PhysPart;
struct Plane;
struct Rect;
struct Shape;
struct Torus;
struct Tube;
class File;
class Str;

enum MeshFlag : UInt {
  VERTEX_POSITION = 0x1,
  VERTEX_NORMAL = 0x2,
  VERTEX_TANGENT = 0x4,
  VERTEX_BINORMAL = 0x8,
  VERTEX_UV0 = 0x10,
  VERTEX_UV1 = 0x20,
  VERTEX_BONES = 0x40,
  VERTEX_WEIGHTS = 0x80,
  VERTEX_SIZE = 0x100,
  VERTEX_DUPLICATE = 0x200,
  EDGE_VERTICES = 0x400,
  EDGE_FACES = 0x800,
  EDGE_NORMAL = 0x1000,
  EDGE_FLAG = 0x2000,
  EDGE_ID = 0x4000,
  TRI_VERTICES = 0x8000,
  TRI_ADJ_FACES = 0x10000,
  TRI_ADJ_EDGES = 0x20000,
  TRI_NORMAL = 0x40000,
  TRI_FLAG = 0x80000,
  TRI_ID = 0x100000,
  QUAD_VERTICES = 0x200000,
  QUAD_ADJ_FACES = 0x400000,
  QUAD_ADJ_EDGES = 0x800000,
  QUAD_NORMAL = 0x1000000,
  QUAD_FLAG = 0x2000000,
  QUAD_ID = 0x4000000,
  VERTEX_MATERIAL = 0x8000000,
  VERTEX_POSITION2 = 0x10000000,
  VERTEX_COLOR = 0x20000000,
  VERTEX_FLAG = 0x40000000,
  VERTEX_UV2 = 0x80000000,

  VERTEX_ALL = 0xF80003FF,
  EDGE_ALL = 0x7C00,
  TRI_ALL = 0x1F8000,
  QUAD_ALL = 0x7E00000,
  MESH_CORE = 0x208401,       // what every create adds: positions and the three index arrays
  MESH_ADJACENCY = 0xC30A00,  // arrays holding indices into the record other than vertex indices
  MESH_IDS = 0x4104000,
};

struct MeshBase {
  Int vertexCount = 0;
  Vec *position = nullptr;
  Vec *normal = nullptr;
  Vec *tangent = nullptr;
  Vec *binormal = nullptr;
  Vec *position2 = nullptr;
  Vec2 *uv0 = nullptr;
  Vec2 *uv1 = nullptr;
  Vec2 *uv2 = nullptr;
  Color *color = nullptr;
  VecB4 *material = nullptr;
  VecB4 *bones = nullptr;
  VecB4 *weights = nullptr;
  Flt *size = nullptr;
  Byte *vertexFlag = nullptr;
  Int *duplicate = nullptr;

  Int edgeCount = 0;
  VecI2 *edgeVertices = nullptr;
  VecI2 *edgeFaces = nullptr;
  Vec *edgeNormal = nullptr;
  Byte *edgeFlag = nullptr;
  Int *edgeId = nullptr;

  Int triCount = 0;
  VecI *triVertices = nullptr;
  VecI *triAdjFaces = nullptr;
  VecI *triAdjEdges = nullptr;
  Vec *triNormal = nullptr;
  Byte *triFlag = nullptr;
  Int *triId = nullptr;

  Int quadCount = 0;
  VecI4 *quadVertices = nullptr;
  VecI4 *quadAdjFaces = nullptr;
  VecI4 *quadAdjEdges = nullptr;
  Vec *quadNormal = nullptr;
  Byte *quadFlag = nullptr;
  Int *quadId = nullptr;

  MeshBase() = default;
  MeshBase(Int vtxs, Int edges, Int tris, Int quads, UInt flag) { create(vtxs, edges, tris, quads, flag); }
  MeshBase(const MeshBase &src, UInt flag_and) { create(src, flag_and); }
  explicit MeshBase(const MeshRender &src, UInt flag_and = 0xFFFFFFFF) { create(src, flag_and); }
  explicit MeshBase(const MeshPart &src, UInt flag_and = 0xFFFFFFFF) { create(src, flag_and); }
  explicit MeshBase(const MeshLod &src, UInt flag_and = 0xFFFFFFFF) { createAllParts(src, flag_and, false); }
  explicit MeshBase(const PhysPart &src) { create(src); }
  MeshBase(const MeshBase &) = delete;
  MeshBase &operator=(const MeshBase &) = delete;
  ~MeshBase() { del(); }

  // Frees every array, sets the four counts (not validated) and includes flag | MESH_CORE. The
  // new arrays are not initialised.
  MeshBase &create(Int vtxs, Int edges, Int tris, Int quads, UInt flag);
  // Allocates every array named by flag that is absent, for its group's count (none for a count
  // of 0 or less); present arrays stay as they are.
  MeshBase &include(UInt flag);
  // Frees the named arrays that are present; then a group left without arrays gets count 0.
  MeshBase &exclude(UInt flag);
  MeshBase &keepOnly(UInt flag) { return exclude(~flag); }
  MeshBase &del() { return exclude(0xFFFFFFFF); }  // all zero again
  UInt flag() const;    // the bits of the present arrays
  Long memUsage() const;  // the bytes the present arrays hold

  // A copy of src's arrays named by flag_and (and MESH_CORE: core arrays src lacks are zeroed).
  // src being this record only drops the arrays outside flag_and and adds none.
  MeshBase &create(const MeshBase &src, UInt flag_and);
  // Copies the first min(counts) elements of every array of one group that this record has from
  // src (zeros where src lacks the array).
  MeshBase &copyVtxs(const MeshBase &src);
  MeshBase &copyEdges(const MeshBase &src);
  MeshBase &copyTris(const MeshBase &src);
  MeshBase &copyQuads(const MeshBase &src);
  // Copies, packed in index order, the src elements selected by is into every array of the group
  // this record has (zeros where src lacks the array); this record already holds room for them,
  // and is holds one entry per src element.
  MeshBase &copyVtxs(const MeshBase &src, const Memp<Bool> &is);
  MeshBase &copyEdges(const MeshBase &src, const Memp<Bool> &is);
  MeshBase &copyTris(const MeshBase &src, const Memp<Bool> &is);
  MeshBase &copyQuads(const MeshBase &src, const Memp<Bool> &is);
  // The selected edges, triangles and quads with exactly the vertices they use (renumbered in
  // their old order) into dest, with the arrays of flag_and & flag() but no adjacency or
  // duplicate map. A selection holds one entry per element of its group, or is empty (nothing).
  // Returns dest.
  MeshBase &copyFace(MeshBase &dest, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is, UInt flag_and) const;

  // The merge of num records in list order (null entries skipped, keeping their place for ids):
  // the arrays of flag_and that any source has, without adjacency or duplicate maps; vertices a
  // source gives no value get zero, or weights and material (255, 0, 0, 0) and colour white;
  // element indices follow their source's vertices; with set_ids every element's id is its
  // source's place in the list, else ids are copied. This record may be one of the sources.
  MeshBase &create(const MeshBase *const src[], Int num, UInt flag_and, Bool set_ids);
  MeshBase &create(const MeshBase src[], Int num, UInt flag_and, Bool set_ids);
  // The merge of this record and src (nothing when src is empty).
  MeshBase &add(const MeshBase &src, UInt flag_and);

  // Conversions from the holders of GPU buffers (mesh/MeshFromRender.cpp, MeshFromParts.cpp).
  // From a render: its vertices (the components of format & flag_and), then, when those could be
  // read, its triangles. A buffer that cannot be locked, or whose vertex size is not the one of
  // its format, leaves the record without vertices (or without triangles) and reports false
  // through readVertexBuffer / readIndexBuffer; create itself reports nothing.
  MeshBase &create(const MeshRender &render, UInt flag_and = 0xFFFFFFFF);
  // Frees every vertex array, then reads render's vertex buffer as packed in format and storage
  // (MESH_STORAGE bits): packed normals and tangents unpacked and normalised (the binormal of a
  // packed tangent Cross(normal, tangent) times its sign, or PerpN(tangent) without normals);
  // with STORAGE_LOCAL_BONES and splits the bone bytes mapped through each split's table, the
  // splits' vertex counts clamped to the vertices there. True for a buffer without vertices.
  Bool readVertexBuffer(const MeshRender &render, UInt format, Byte storage, const BoneSplit *splits, Int split_count, UInt flag_and);
  // Frees the triangle and quad arrays and the edges' faces, then takes index count / 3
  // triangles (16-bit indices widened). True when there is no triangle; false when the lock fails.
  Bool readIndexBuffer(const IndexBuffer &ib);
  // From a part: its base when it has anything, else its render (empty when neither has data).
  MeshBase &create(const MeshPart &part, UInt flag_and = 0xFFFFFFFF);
  // The merge of every part of lod, in part order; with set_ids each element's id is its part's
  // index. create(lod) merges only the parts without PART_HIDDEN: with hidden parts, the visible
  // parts from the last to the first, and with set_part_ids only triangles and quads get ids.
  MeshBase &createAllParts(const MeshLod &lod, UInt flag_and, Bool set_ids);
  MeshBase &create(const MeshLod &lod, UInt flag_and, Bool set_part_ids);
  // The merge of this record and the part's or the render's geometry (nothing when that is empty).
  MeshBase &add(const MeshPart &part, UInt flag_and);
  MeshBase &add(const MeshRender &render, UInt flag_and);
  // From a physics part (physics/PhysMeshBase.cpp): a shape part's solid (flag 0, resolution
  // 16 for a ball, 32 for the other kinds with a radius, else the default); a hull or mesh
  // part's geometry record when its mesh keeps one, else its backend convex mesh (polygons
  // fanned from their first corner), else its backend triangle mesh; anything else empties.
  MeshBase &create(const PhysPart &part);
  // The geometry of a backend mesh as positions and triangles; always true.
  Bool create(const Backend::ConvexMesh &convex);
  Bool create(const Backend::TriangleMesh &mesh);
  // The edges, triangles and quads whose id is id (a group without ids gives none) with the
  // vertices they use, into dest (copyFace); returns dest.
  MeshBase &copyId(MeshBase &dest, Int id, UInt flag_and) const;
  // mesh emptied, then given maxId() + 1 parts in its first level, part k holding the elements of
  // id k (copyId); the parts get no buffers; then the mesh's box.
  void copyToMesh(Mesh &mesh, UInt flag_and) const;

  // Appends one element, dropping the arrays that appending makes stale (the duplicate map for
  // a vertex, adjacency for an edge or face). Other present arrays of the group grow by a zeroed
  // element; a new edge gets edge flag 2 when the record has edge flags.
  MeshBase &addVtx(const Vec &pos);
  MeshBase &addEdge(const VecI2 &edge);
  MeshBase &addTri(const VecI &tri);
  MeshBase &addQuad(const VecI4 &quad);

  // The file body (mesh/MeshBaseFile.cpp): version 3 written (flag word, var-uint counts, the
  // raw arrays as held, index arrays packed to the narrowest width their maximum allows; the
  // duplicate map only as its flag bit); versions 0 to 3 read. load replaces the contents, or
  // leaves the record empty and gives false for an unknown version, a short read, counts or
  // sizes beyond the bytes there, a group with elements but without its core array, or an
  // index naming nothing (a vertex index at or beyond vertexCount, a face or edge reference
  // outside its group). save gives the file's ok flag.
  Bool load(File &f);
  Bool save(File &f) const;
  // In a file of its own: "MSHB" and the body. loadFile also takes a "MESH" file, becoming the
  // merge of its first level's parts (all of them, in order, buffers read back for parts without
  // geometry); path is the folder the mesh's references are relative to. By name: archives
  // first, then the disk; the save keeps the previous file when it fails. loadOrExit stops the
  // program with the mesh message when loading fails.
  Bool saveFile(File &f) const;
  Bool saveFile(const Str &name) const;
  Bool loadFile(File &f, CChar *path = nullptr);
  Bool loadFile(const Str &name);
  Bool loadOrExit(const Str &name);

  // Measures of the positions and faces. Without positions: getBox false with the zero box,
  // getBall and getRect false, area and volume 0.
  Bool getBox(Box &box) const;
  Bool getBall(Ball &ball) const;
  Bool getRect(Rect &rect) const;  // x and y of the box
  // The triangles' and quads' total area; center (when given) gets their area-weighted centre.
  Flt area(Vec *center = nullptr) const;
  // The tetrahedra of every face with the box centre added unsigned: exact for closed meshes
  // star-shaped around that centre, more otherwise.
  Flt volume() const;
  Bool hasId(Int id) const;  // an edge, triangle or quad id equals id
  Int maxId() const;         // the greatest of those ids, -1 without any

  // Removal. Selections hold one flag per element (elements without a flag go); the kept
  // elements stay in their old order. Removing edges or faces drops the adjacency arrays (the
  // duplicate map stays) unless nothing goes. keepVtxs always rebuilds the record without any
  // adjacency array or duplicate map, dropping every edge and face with a corner not kept (or
  // outside the vertices) and renumbering the others.
  MeshBase &keepVtxs(const Memp<Bool> &is);
  MeshBase &keepEdges(const Memp<Bool> &is);
  MeshBase &keepTris(const Memp<Bool> &is);
  MeshBase &keepQuads(const Memp<Bool> &is);
  // By index or list; indices outside their group are ignored, an empty list does nothing. A
  // face reference is a triangle index, or a quad index with bit 31 set. With remove_unused_vtxs
  // the lists end in removeUnusedVtxs(true).
  MeshBase &removeVtx(Int i);
  MeshBase &removeVtxs(const Memp<Int> &vtxs);
  MeshBase &removeEdge(Int i);
  MeshBase &removeEdges(const Memp<Int> &edges, Bool remove_unused_vtxs);
  MeshBase &removeTri(Int i);
  MeshBase &removeQuad(Int i);
  MeshBase &removeFace(Int face);
  MeshBase &removeFaces(const Memp<Int> &faces, Bool remove_unused_vtxs);
  // Drops the vertices no face corner (and, with edges_use_vtxs, no edge end) uses, renumbering
  // the rest, and the duplicate map with them. When some go and edges do not count, every edge
  // goes too (with the faces' edge adjacency, which would name them); face adjacency stays.
  MeshBase &removeUnusedVtxs(Bool edges_use_vtxs);
  // With edge flags: drops the edges solid on both sides (bits 0 and 1 set), then the unused
  // vertices. Nothing without edge flags.
  MeshBase &removeInnerEdges();
  // Fills the face adjacency, then keeps an evenly spread keep_fraction of the faces without any
  // neighbour: walking the triangles and then the quads from the last, a counter starting at
  // 0.25 gains keep_fraction per such face, which stays when the counter reaches 1 (then less
  // 1). 0 drops them all, 0.5 keeps every second one met, 1 keeps all.
  MeshBase &thinIsolatedFaces(Flt keep_fraction);

  // Outlines made of edges (mesh/MeshEdgeOps.cpp); lengths and angles in x and y. Edge flag bits
  // 0 and 1 name the solid side or sides of an edge relative to its direction. Edges naming a
  // vertex outside the vertices are never split or merged; the three splits, which number new
  // vertices after the old ones, drop them.
  // The splits rebuild the record as vertices and edges only: every vertex array is kept (the
  // duplicate map as the identity), the edges keep their flags and ids, faces, edge faces and
  // edge normals go. New vertices blend their edge's ends (MeshVertex::lerp, vertex flags or-ed).
  // An edge list (edge_is) holds one flag per edge, or is null for all edges.
  // splitEdgesNearEnds: a selected edge a-b of length L >= min_length (and above 0) gets two new
  // vertices Min(end_dist, min_length / 3) from each end, B' near b first, and becomes the edges
  // (B', b), (A', B'), (a, A').
  // splitEdgesByLength: a selected edge becomes n = round(L / length) edges through n - 1 evenly
  // spaced new vertices (made from a towards b), written from b's end back to a's; n below 2, a
  // length that is not above 0, and more than 2^20 pieces leave it whole.
  MeshBase &splitEdgesNearEnds(Flt min_length, Flt end_dist, const Bool *edge_is);
  MeshBase &splitEdgesByLength(Flt length, const Bool *edge_is);
  // Each selected edge (all for an empty edge_is; one shorter than the edges selects nothing
  // beyond its end) is split at its midpoint (MeshVertex::avg; bones and weights of the first end
  // unless the record has both), the old edge keeping its first half and the second appended;
  // then each old vertex with c >= 2 selected edges that are not inner (both side bits) moves
  // halfway towards the mean of their midpoints, its z kept with keep_inner_z when it ends an
  // inner edge. The result has no faces, duplicate map, edge faces or edge normals.
  MeshBase &subdivideEdges(Bool keep_inner_z, const Memp<Bool> &edge_is);
  // Edges on the same two vertices merge into one, written from the lower vertex index (a
  // reversed edge's side bits swapped, its normal negated when there are no edge flags): flags
  // or-ed, normals summed and normalised, the edges sorted by their vertices. Faces stay; the
  // faces' edge adjacency goes. Without duplicates nothing changes.
  MeshBase &removeDuplicateEdges();
  // A vertex with exactly two edges whose x-y directions to its neighbours have a cosine at most
  // -cos (and, with nrm_cos above -1 and vertex normals, whose neighbours' x-y normals have a dot
  // product of at least nrm_cos; with check_z, whose z lies on the line between them within
  // 3.5e-5) goes, its two edges becoming the first one. When anything merges the faces and the
  // duplicate map go and the unused vertices are dropped.
  MeshBase &mergeCollinearEdges(Flt cos, Flt nrm_cos, Bool check_z);

  // Edge loops of a flat shape in x and y (mesh/MeshEdgeLoops.cpp). Edge flag bit value 2 traces
  // an edge from its first vertex to its second, 1 from its second to its first (both: once each
  // way), 4 leaves its wall out. Edges naming a vertex outside the vertices are not traced.
  // edgeChains: chains emptied, then, for every edge from the last with a side bit left (2
  // before 1), a loop of polygon corners (vertex, the edge leaving it) with the edge's id (-1
  // without ids), continued at each vertex by the next edge in direction order (linkVtxEdge
  // sorted) that still has the bit for leaving it, passing over the edges that are solid only on
  // the other side; every side bit is used once. Loops of 2 corners or fewer are dropped; the
  // others come with their corner angles. Nothing without positions or edge flags.
  void edgeChains(Meml<Poly> &chains) const;
  // Replaces the record by walls on the loops: per loop corner, from the last and then around to
  // the last again, a top vertex raised by VERTEX_SIZE (1 without) and the base vertex, texture
  // u the distance walked (scaled so a loop ends on a whole number with whole_u) and v 0 at the
  // top and the height at the base; a quad (top, next top, next base, base) per edge without bit
  // 4, with the edge's id when there are edge ids.
  MeshBase &edgesToWalls(Bool whole_u);
  // Replaces the triangles and quads by the filling of the loops that run clockwise (the others
  // are holes), vertices and edges staying (edge faces go): ears cut sharpest corner first,
  // first refusing slivers and testing inside with a tolerance of 3.5e-5, then plainly; a hole
  // vertex inside a tried ear bridges that hole into the loop. A vertex near the ear's plane
  // (0.09) and inside it in x and y blocks it otherwise. What cannot be cut stays open. With
  // set_ids each triangle's id is its loop's. Nothing without positions, edges or edge flags.
  MeshBase &edgesToTris(Bool set_ids);

  // Faces without area go: triangles with a repeated corner or a corner within 3.5e-5 of the
  // line through the other two (Tri::valid), and quads that are not Quad::valid, of which the
  // valid triangles of the first fitting split stay ((X, Y, W) and (Y, Z, W), else (X, Y, Z)
  // and (Z, W, X), else (Y, Z, W), else (Z, W, X)), appended after the kept triangles, the
  // higher quads' first, with the quad's flag, id (0 without quad ids) and normal (GetNormal of
  // the corners without quad normals); kept triangles get flag and id 0, and GetNormal, where
  // these arrays are new. Faces with a corner outside the vertices cannot be measured and stay.
  // Nothing degenerate: nothing changes, adjacency included; else the face and edge adjacency go.
  MeshBase &removeDegenerateFaces();
  // Faces on the same corners as another face go (corners compared through the duplicate map
  // when there is one): of two such triangles, or two quads sharing three corners, the one whose
  // unnormalised normal (a quad's of corners 0, 1, 3) has the greater y stays, on a tie the one
  // met first walking from the last face; a triangle on three corners of a quad goes. Then, with
  // remove_unused_vtxs, removeUnusedVtxs(true).
  MeshBase &removeDuplicateFaces(Bool remove_unused_vtxs);

  // Transforms in place (mesh/MeshTransform.cpp); the topology stays and absent arrays are
  // skipped. move, scale and scaleMove change only positions and second positions (directions
  // stay, also under a non-uniform scale). fit scales and moves the positions' box onto box; an
  // axis on which the positions span less than 3.5e-5 collapses onto box.min.
  MeshBase &move(const Vec &move);
  MeshBase &scale(const Vec &scale);
  MeshBase &scaleMove(const Vec &scale, const Vec &move);
  MeshBase &fit(const Box &box);
  // Positions by the matrix; every direction array (vertex normals, tangents, binormals, edge,
  // triangle and quad normals) by its axes each divided by its squared length, then normalised:
  // normals stay perpendicular under non-uniform scale. Windings never change.
  MeshBase &transform(const Matrix3 &matrix);
  MeshBase &transform(const Matrix &matrix);
  // One coordinate of every position and direction negated ((x, y, z) to (-x, z, -y) for
  // mirrorXSwapYZ), then the windings reversed; tangents without binormals gain binormals.
  MeshBase &mirrorX();
  MeshBase &mirrorY();
  MeshBase &mirrorZ();
  MeshBase &mirrorXSwapYZ();
  // Inside out: vertex, triangle and quad normals negated (edge normals too unless the record has
  // edge flags), windings reversed; tangents without binormals gain binormals.
  MeshBase &reverse();
  // One face reference (a triangle index, or a quad index with bit 31 set) turned with its face
  // normal negated; anything outside the faces changes nothing.
  MeshBase &reverse(Int face);
  // The listed face references (out-of-range ones ignored) moved out with their own vertex data
  // (splitFaces), turned inside out (reverse()), appended after the kept faces and welded back
  // (weldVtx(VERTEX_ALL, 3.5e-5, 0.999, true)): a vertex shared with kept faces stays split where
  // its normal now differs. The split still drops vertices no face or edge uses. An empty list
  // does nothing (mesh/MeshReverseFaces.cpp).
  MeshBase &reverse(const Memp<Int> &faces);
  // A skinned pose baked in: every vertex moved by the weighted matrices of its bones (bone byte
  // b selects matrices[b], matrix 0 for b beyond the list). The weights are bytes 0 to 2 over 255
  // and 1 less their sum (the fourth byte is never read). Nothing without matrices, bones or
  // weights.
  MeshBase &animate(const Memp<Matrix> &matrices);
  MeshBase &animate(const AnimatedSkeleton &skel);  // with skel's root and bone matrices (getMatrixes)

  // Texture coordinates (mesh/MeshTexMap.cpp). The texMap forms write channel uv_index (0 to 2,
  // included when absent) of every vertex from its position: planar in x and y (u = x·scale,
  // v = 1 - y·scale), by a matrix (x and y of position·matrix), on a plane (the plane's
  // Matrix3::setDir axes), around a ball (u the turn about y over (-0.5, 0.5], v 0 at +y to 1 at
  // -y) and around a tube (u the turn about its axis, v 0.25 at its top to 0.75 at its foot).
  // Nothing for uv_index 3 or more or without positions.
  MeshBase &texMap(Flt scale, Byte uv_index);
  MeshBase &texMap(const Matrix &matrix, Byte uv_index);
  MeshBase &texMap(const Plane &plane, Byte uv_index);
  MeshBase &texMap(const Ball &ball, Byte uv_index);
  MeshBase &texMap(const Tube &tube, Byte uv_index);
  // Channel uv_index (0, 1, else 2; nothing for 3 or more or an absent channel) moved, scaled per
  // component, or rotated about the origin.
  MeshBase &texMove(const Vec2 &move, Byte uv_index);
  MeshBase &texScale(const Vec2 &scale, Byte uv_index);
  MeshBase &texRotate(Flt angle, Byte uv_index);
  // Texture islands (mesh/MeshTexIslands.cpp), on channel uv_index (nothing at all for 3 or more
  // or an absent channel). texRecenter drops the duplicate map, then moves every island (the
  // vertices connected through triangles and quads; a lone vertex is one) by whole repeats so
  // that the middle of its range lies in [0, 1) on both axes. texFixWrap repairs faces crossing
  // the wrap of u: a vertex whose faces span 2/3 or more in u gets a copy appended after the
  // vertices, whole repeats apart (the vertex at the low end, the copy at the high end), and each
  // face corner with a copy takes it when it lies nearer in u to the face's first other corner
  // without a copy (none: the corner stays). Edges never name a copy. Faces naming a vertex
  // outside the vertices are left out of both.
  MeshBase &texRecenter(Byte uv_index);
  MeshBase &texFixWrap(Byte uv_index);

  // Solids from shapes (mesh/MeshShape*.cpp): each replaces the whole record with closed
  // geometry whose faces are clockwise seen from outside, the arrays of flag that the builder
  // makes (normals, tangents, binormals and the first texture channel; the capsule makes normals
  // and tangents afterwards) and seam columns of repeated positions where a texture wraps. A
  // negative resolution takes the builder's default (12; 5 for capsule stacks; 8 for the
  // cube-face ball and the half ball), smaller ones the minimum (3, 2 for stacks and the cube
  // faces). The latitude-longitude ball has poles of their own rows; the cube-face ball joins its
  // faces when no texture channel is asked; a capsule no taller than its width has a flat band; a
  // cone with both radii at most 3.5e-5 and a shape kind without a solid give an empty record.
  MeshBase &createSphere(const Ball &ball, UInt flag, Int slices, Int stacks);
  MeshBase &create(const Ball &ball, UInt flag, Int resolution);
  MeshBase &createHemisphere(const Ball &ball, UInt flag, Int resolution);
  MeshBase &create(const Box &box, UInt flag, Int resolution);
  MeshBase &create(const OBox &obox, UInt flag, Int resolution);
  MeshBase &create(const Capsule &capsule, UInt flag, Int slices, Int stacks);
  MeshBase &create(const Tube &tube, UInt flag, Int resolution);
  MeshBase &create(const Cone &cone, UInt flag, Int resolution);
  MeshBase &create(const Torus &torus, UInt flag, Int ring_resolution, Int tube_resolution);
  MeshBase &create(const Shape &shape, UInt flag, Int resolution, Int resolution2);
  // A flat grid of max(x, 2) by max(y, 2) vertices over the unit square at z = 0, facing -z.
  MeshBase &createGrid(Int x, Int y, UInt flag);
  // The convex hull of the points as a closed triangle mesh of positions only (mesh/HullBuilder.h
  // holds the incremental builder): a tetrahedron from the extremes of the eight diagonal
  // directions, the other extremes, then the remaining points. max_points > 0 is a vertex budget
  // for the remaining points, the farthest outside first; <= 0 adds every point outside. Fewer
  // than 4 points or 4 distinct extremes (a line, one spot) give an empty record; coplanar
  // points give a flat hull. points may be this record's own positions.
  MeshBase &createConvex(const Vec *point, Int points, Int max_points);

  // Ribbons around a network of edges in the x-y plane (mesh/MeshEdgeStrips.cpp), replacing the
  // record. Each edge gets a quad of half width VERTEX_SIZE (1 without sizes) on both sides,
  // its corners mitered against the neighbouring edges in direction order (linkVtxVtxOnEdge
  // sorted), at most sqrt(2) widths from their vertex; where three or more edges meet, each edge
  // end adds a filling triangle to the vertex. With outline, only the ribbons' borders as edges
  // of flag 2 (open ends capped). Texture u at a corner: 1 the vertex's VERTEX_UV0 x, 2 0 on the
  // left (the side of the left perpendicular of the edge's direction) and 1 on the right, 3 the
  // corner's offset length (negated on the left), else 0. v: 1 the vertex's VERTEX_UV0 y, 2 the
  // distance along the network scaled to 0..1 over every vertex, 3 that distance, else 0 (edges
  // going down in z count shorter). Colours come from VERTEX_COLOR. The result is welded on
  // positions and texture coordinates. Edges naming a vertex outside the vertices, or whose
  // ends' widths are not finite, make no ribbon.
  MeshBase &edgesToStrips(Int u_mode, UInt v_mode, Bool outline);
  // Edge loops, an edge lattice and positions-only solids (mesh/MeshEdgeShapes.cpp), each
  // replacing the record. The loops lie at z = 0 and run clockwise with y up; with edge_flags
  // every edge gets flag 2 (solid on its right). A circle starts on +x (resolution: negative 24,
  // at least 3); a rectangle runs from (min.x, max.y); a star of points tips (at least 3) puts
  // vertex 0 on +y at r_even, alternating with r_odd. The edge grid spans the unit square with
  // max(x, 2) by max(y, 2) vertices: every cell side an edge, or with lines each grid line one
  // edge. Box corners: the 8 corners (bit 0 x, bit 1 y, bit 2 z at max) with six quads facing
  // out. The triangle tube: two rings of resolution vertices (negative 12, at least 3) around
  // tube.up, sides and fanned caps.
  MeshBase &create(const Circle &circle, Bool edge_flags, Int resolution);
  MeshBase &create(const Rect &rect, Bool edge_flags);
  MeshBase &createStar(Flt r_odd, Flt r_even, Bool edge_flags, Int points);
  MeshBase &createEdgeGrid(Int x, Int y, Bool lines);
  MeshBase &createBoxCorners(const Box &box);
  MeshBase &createTriTube(const Tube &tube, Int resolution);

  // Face kinds (mesh/MeshQuads.cpp, MeshEdgeFins.cpp). quadToTri splits the quads whose halves
  // (a, b, d) and (d, b, c) bend more than cos allows (every quad for cos above 1, none for -1 or
  // less) into those two triangles, appended after the triangles with the quad's normal, flag
  // and id. triToQuad joins pairs of neighbouring triangles within cos of each other whose quad
  // is convex, longest shared side first, into quads that split back into the same two
  // triangles; the faces are left with corner indices only. createEdgeFins replaces the record
  // by separate flat-shaded triangles (3 vertices each, with bones and weights kept) followed by
  // one zero-area quad per edge shared by two triangles after a position weld.
  MeshBase &quadToTri(Flt cos);
  MeshBase &triToQuad(Flt cos);
  MeshBase &createEdgeFins();
  // Face merging. joinFaces (mesh/MeshJoinFaces.cpp): two different faces (references as for
  // removeFace) sharing a side, found from the last corners of each with the side running the
  // other way in face_b, are removed and one face appended, then the unused vertices dropped:
  // two quads give the quad of their four outer corners; two triangles the quad (a's far corner,
  // the side's ends and b's far corner between them), or the triangle it is when a corner lies
  // within 3.5e-5 of the line between its neighbours; a quad and a triangle give the quad
  // itself or the quad with the triangle's far corner in place of one end of the side, whichever
  // has the longest sum of its two halves' normals (the earlier on a tie). Anything else (the
  // same face twice, a reference naming no face, a corner outside the vertices, no shared side)
  // changes nothing.
  // mergeCoplanarFaces (mesh/MeshMergeCoplanar.cpp): face adjacency and unit face normals are
  // made; then each triangle, and afterwards each quad, takes in its neighbours one at a time
  // (the triangles only triangles) wherever the two face normals agree within face_cos, the
  // sides run opposite ways and the union is itself a triangle or quad because a corner on the
  // shared side lies within 3.5e-5 of the union's straight side. That corner goes; with
  // nrm_cos above -1 and vertex normals, the far corners' normals must agree within nrm_cos;
  // with border_only the sides at the dropped corner must be open; with max_length not negative
  // no new side may be longer; with texture coordinates, colours or materials the dropped
  // corner's data must be what its two neighbours on the straight side blend to
  // (vtxDataDiffers; not asked where a quad takes in a triangle). Faces are matched by their
  // stored corner indices, so merges do not cross copies of a vertex. The result has no edges
  // and no adjacency arrays (the duplicate map stays), keeps TRI_NORMAL and QUAD_NORMAL, and
  // drops the vertices no face uses. Faces with a corner outside the vertices are left alone.
  // Nothing merges without positions.
  MeshBase &joinFaces(Int face_a, Int face_b);
  MeshBase &mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length);
  // Whether vertex x, lying at t = Dist(x, a) / Dist(a, b) between a and b, holds data other than
  // the blend of theirs at t: a material channel off by more than 5, a colour channel by more
  // than 3 (Lerp), a texture coordinate farther than 0.01. False when a and b lie within 3.5e-5
  // of each other, without positions, or for a vertex outside the vertices.
  Bool vtxDataDiffers(Int x, Int a, Int b) const;
  // One step of smooth subdivision (mesh/MeshSubdivide.cpp), replacing the record: each triangle
  // becomes four triangles (one per corner, then the middle one on its three edge points), each
  // quad four quads (one per corner, around its face point). The vertices are the old ones (every
  // array copied, positions smoothed), then one face point per quad (the mean of its corners),
  // then one edge point per side edge of setAdjacencies(true, true); new vertices take means of
  // their sources' data (directions normalised, bytes rounded, flags or-ed, bone influences
  // packed). An edge point between two faces moves halfway from the edge's midpoint towards the
  // mean of the two faces' points (a triangle's point is its centre); an open edge's stays at its
  // midpoint. An old vertex inside one closed fan of n faces moves to ((F + 2R) / n + (n - 3) P)
  // / n (F the sum of the face points around it, R of the midpoints of its edges); one on the
  // open side of one fan halfway towards the mean of its two open edges' midpoints; any other
  // (non-manifold, bow-ties included) keeps its position. With a duplicate map the copies of a
  // vertex act as one (edges and fans found over the representatives, so seams are no border),
  // each copy ends at its representative's position, and the result gets a fresh map
  // (setDuplicates(0, 3.5e-5, 0.999)); without one, copies are borders. The result has no edges,
  // face normals, flags, ids or adjacency. Faces with a corner outside the vertices are dropped
  // first, and a duplicate entry outside the vertices is read as the vertex itself. Nothing
  // without positions.
  MeshBase &subdivide();
  // Vertex-cache ordering (mesh/MeshOptimize.cpp). With faces every quad becomes two triangles,
  // the adjacency arrays and the duplicate map go, and the triangles are reordered for a
  // 12-entry vertex cache, keeping only their corners (normals, flags and ids go). With vertexes
  // the vertices are renumbered in order of first use by the triangles, then the quads, the
  // unused ones last in their old order. A corner outside the vertices keeps the order of that
  // step unchanged.
  MeshBase &optimize(Bool faces, Bool vertexes);

  // Vertex i of this record into vertex dest_i of dest (either outside its vertices: nothing):
  // every vertex array dest has gets this record's value, or where this record lacks the array
  // zero, with weights (255, 0, 0, 0), colour white and duplicate entry dest_i. A duplicate
  // entry copied from here still names a vertex of this record.
  void copyVtx(Int i, MeshBase &dest, Int dest_i) const;
  // Every edge end, triangle corner and quad corner gets a vertex of its own, in that order
  // (edge 0's two ends first); the duplicate map goes, adjacency stays (element numbers do not
  // change). A corner outside the vertices becomes -1, its new vertex holding the defaults above.
  MeshBase &unweldVtx();
  // Bone bytes (0 no bone, b > 0 bone b - 1) renumbered after the bones were reordered or
  // removed: remap[b - 1] is the bone's new index, 255 for removed; a removed bone, or one
  // beyond the remap, becomes 0. Weights stay.
  MeshBase &boneRemap(const Memp<Byte> &remap);

  // Merges the vertices that setDuplicates (setDuplicatesXY for weldVtxXY: z not compared)
  // finds equal with these arguments: each representative stays with its data, in old order;
  // edges and faces are renumbered to it (a corner outside the vertices becomes -1). Triangles
  // and edges whose corners merge are dropped; a quad with merged corners becomes the first of
  // its corner triples (X, Y, W), (X, Y, Z), (Y, Z, W), (Z, W, X) that keeps three corners,
  // appended after the kept triangles with its normal, flag and id (zero normal, flag 0 and id
  // -1 where the quad has none; kept triangles get zeros in such new arrays), or is dropped. Then,
  // with remove_degenerate, removeDegenerateFaces. The result has no duplicate map and no
  // adjacency arrays, even when nothing merged. A pos_eps that is negative or not a number
  // changes nothing at all.
  MeshBase &weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate);
  MeshBase &weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate);
  // weldVtx, with the duplicate map of setDuplicatesCopies.
  MeshBase &weldVtxCopies(const Int *copy_of, UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate);
  // The merge of weldVtx by the duplicate map the record holds (each entry itself or an earlier
  // representative, which names itself); nothing but the adjacency arrays go without one.
  MeshBase &weldDuplicates(Bool remove_degenerate);
  // Keeps every vertex but makes the vertices setDuplicates(0, pos_eps, nrm_cos) finds at one
  // position share data, for the arrays of flag: positions take the representative's; normals,
  // tangents and binormals the normalised sum of the group's; second positions, texture
  // coordinates and sizes the group's mean; bones and weights (both named) the representative's.
  // Colours, materials and vertex flags never change; the duplicate map stays. With positions
  // in flag and remove_degenerate, removeDegenerateFaces follows.
  MeshBase &weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate);

  // The duplicate map (included when missing, every entry rewritten): for each vertex the
  // earliest-found equal vertex that is its own representative, or itself. Equal as for weldVtx
  // (positions in x, y and z; in x and y only for setDuplicatesXY, for flat meshes); with
  // material_overlap and materials present the two 32-bit material words must also share a bit.
  // Candidates are searched in a grid of about one vertex per cell (at most 255 per axis) among
  // the vertex's own cell and the neighbouring cells visited before it, so vertices further apart
  // than a cell are not matched. A pos_eps that is negative or not a number maps every vertex to
  // itself.
  MeshBase &setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos, Bool material_overlap = false);
  MeshBase &setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos);
  // setDuplicates (no material overlap) for a caller that knows exact copies: copy_of[i] is -1
  // or an earlier vertex with the same position and the same values in every compared array.
  // The same map, found with no neighbour search for a copy.
  MeshBase &setDuplicatesCopies(const Int *copy_of, UInt flag, Flt pos_eps, Flt nrm_cos);
  // setDuplicates (no material overlap) for a caller that knows which vertices stand at one
  // place and walked each place's vertices itself: place[i] (0 to places - 1) for vertex i, the
  // vertices of a place holding the same position bit for bit, place_at each place's position;
  // the duplicate map already holds for each vertex the first of the earlier representatives of
  // its place, from the last, whose values match (VertexMatch::valuesMatch), or itself. The
  // entries of the vertices of places with another place within pos_eps (or not finite) are
  // searched again with the full search; the others stay. The same map as setDuplicates.
  MeshBase &setDuplicatesPlacesMatched(const Int *place, const Vec *place_at, Int places, UInt flag, Flt pos_eps, Flt nrm_cos);
  // Into dup (count entries) the map setDuplicatesCopies(copy_of, ...) gives a mesh of count
  // vertices whose vertex i holds this mesh's vertex vertex_of[i], without making that mesh.
  // Every vertex here must be held at least once and every position be finite (then both have
  // one box). With grid_points (above 0), the stand-ins are some of a larger set of that many
  // that holds every vertex, in their order there: the map is that set's restricted to them,
  // as long as no stand-in left out is within pos_eps of one searched on every axis.
  void duplicatesOf(const Int *vertex_of, const Int *copy_of, Int count, Int *dup, UInt flag, Flt pos_eps, Flt nrm_cos,
                    Int grid_points = 0) const;

  // Shading frames. Corners outside the vertices (or mapped outside) make a face add nothing.
  // setNormals: smooth vertex normals, the sum of GetNormalU of the faces around each vertex (a
  // quad as (0, 1, 3) and (1, 2, 3)), taken over duplicate groups when there is a duplicate map;
  // a vertex no face reaches gets zero. The Bool form with true gives the normals setNormals
  // gives with every triangle's first and last corners swapped (quads as they are): a reader
  // that stores its triangles in the reverse of the winding their normals take; with
  // change_handedness the normals come out turned as ChangeHandedness turns them (one pass
  // fewer for a reader whose mesh changes axes after).
  MeshBase &setNormals();
  MeshBase &setNormals(Bool triangles_reversed, Bool change_handedness = false);
  // The unit directions in which u (tangents) or v (binormals) of the first texture channel grow
  // over the faces, unweighted, perpendicular to the vertex normals (made first when missing);
  // faces with collinear texture coordinates add nothing, and a vertex left with none gets
  // PerpN(normal) (a binormal Cross(normal, tangent) when there are tangents). Nothing without
  // positions or first texture coordinates.
  MeshBase &setTangents();
  MeshBase &setBinormals();
  // Both, then the binormals dropped when every one is within a dot product of 0.99 of
  // Cross(normal, tangent).
  MeshBase &setTanBin();
  // Unit triangle normals and quad normals (of corners 0, 1, 3); frees the edge normals.
  MeshBase &setFaceNormals();
  // Flat edge meshes in the x-y plane: each edge's unit normal on the right of its direction,
  // which with flag and edge flags is chosen by the flag's side bits (1 reversed, 2 as stored,
  // 0 or 3 no normal); frees the face normals. setNormals2D adds them into vertex normals as
  // setNormals does with faces.
  MeshBase &setEdgeNormals(Bool flag);
  MeshBase &setNormals2D(Bool flag);

  // A vertex index as the neighbourhood operations read a corner: through the duplicate map when
  // there is one, -1 when the index or its representative lies outside the vertices.
  Int mappedCorner(Int c) const;
  // Adjacency lists (mesh/MeshLinks.cpp, mesh/MeshLinkedFlood.cpp), each built in two passes
  // (count, then store). Faces are coded as a triangle's index, or a quad's index with bit 31 set
  // (negative); -1 is no face. Edges, triangles and quads naming a vertex outside the vertices
  // are left out of every list.
  // linkVtxFace: one group per vertex, the faces using it (mapped corners): every triangle in
  // ascending order, then every quad code, a face listed once per corner mapping to the vertex.
  void linkVtxFace(GroupIndex &out) const;
  // One group per vertex (the duplicate map not used): linkVtxEdge every edge's index under both
  // its ends, linkVtxVtxOnEdge the other end of every edge, in edge order; with sort each list
  // is ordered by the pseudo-angle (math/PseudoAngle.h) of the offset in x and y from the vertex
  // to the neighbour, ascending from -pi (coincident neighbours key 0).
  void linkVtxEdge(GroupIndex &out, Bool sort) const;
  void linkVtxVtxOnEdge(GroupIndex &out, Bool sort) const;
  // One group per vertex: the other (mapped) corners of every face it belongs to, a quad's
  // diagonal corner included, each once (order after the first repeat not kept).
  void linkVtxVtxOnFace(GroupIndex &out) const;
  // EDGE_FACES (included when absent) of every edge (ends mapped): the face whose winding runs
  // from the first end to the second, then the face running the other way, -1 where none; among
  // several, the one first in the first end's linkVtxFace list.
  MeshBase &linkEdgeFace();
  // One group per cell of grid (x + y * cells.x): every edge whose segment (x and y of its ends)
  // passes the cell, in edge order. Nothing without positions.
  void linkCellEdge(GroupIndex &out, const CellGrid &grid) const;
  // The faces (codes; triangles from the highest index down, then quads likewise) or vertices
  // (ascending) connected to a face or vertex through shared (mapped) vertices of faces. The
  // output is cleared first and stays empty for a face or vertex outside the mesh. The flood keeps
  // its first 16384 pending vertices without allocating, and one visited byte per vertex.
  void linkedFaces(Int face, Memp<Int> faces) const;
  void linkedVtxs(Int vtx, Memp<Int> vtxs) const;
  // For every side of every triangle and quad (side k from corner k to k + 1, corners mapped)
  // the face across it: with faces, TRI_ADJ_FACES and QUAD_ADJ_FACES (a triangle index, a quad
  // index with bit 31 set, -1 for none); with edges, a new edge list (the old edges and all
  // their arrays gone) of EDGE_VERTICES and EDGE_FACES (the face whose side runs from the first
  // vertex to the second, then the face across, -1 on open sides) and TRI_ADJ_EDGES and
  // QUAD_ADJ_EDGES naming each side's edge. Faces are neighbours across a side they run in
  // opposite directions; where more than two faces share a side, the one met first turning
  // around the side from the face's own opposite corner is taken. Faces with a corner outside
  // the vertices get no neighbours and no edges (-1 throughout). Both false does nothing.
  MeshBase &setAdjacencies(Bool faces, Bool edges);

  // Splitting. A selection holds a flag per element; one shorter than its elements selects
  // nothing beyond its end, flags beyond the elements are ignored. dest being this record does
  // nothing at all. The arrays dest gets are limited to flag and to those this record has.
  // splitFaces: the selected edges, triangles and quads (as copyFace) go to dest; this record
  // keeps the others and the vertices they use. Three empty selections empty dest only.
  MeshBase &splitFaces(MeshBase &dest, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is, UInt flag);
  // splitVtxs: every element touching a selected vertex goes to dest with its corners (every
  // selected vertex too, used or not), renumbered in order, without adjacency or duplicate map;
  // this record keeps the elements touching none, and the vertices neither selected nor moved
  // away unused; a vertex used on both sides is in both. An empty selection empties dest only.
  MeshBase &splitVtxs(MeshBase &dest, const Memp<Bool> &vtx_is, UInt flag);
  // splitBone: splitFaces of the triangles and quads with a corner whose first bone byte is
  // bone + 1. Without bone bytes dest is emptied.
  MeshBase &splitBone(MeshBase &dest, Int bone, UInt flag);
  // One piece per cell of grid holding an edge (by its midpoint), triangle or quad (by its
  // centre), in cell order, with the vertices they use (border vertices in every piece using
  // them); normals, flags and ids of the elements are kept, adjacency is not. Elements outside
  // the grid's box go to the nearest border cell. This record is unchanged; one with a corner
  // outside its vertices gives no pieces.
  const MeshBase &splitGrid(Memp<MeshBase> pieces, const CellGrid3D &grid, UInt flag) const;
  // The same over cells (counts below 2 as 1) laid over the bounding box of the positions.
  const MeshBase &splitGrid(Memp<MeshBase> pieces, const VecI &cells, UInt flag) const;

  // Fewer triangles by edge collapses (mesh/MeshSimplify.h) into dest, or into this record when
  // dest is null; returns the record written. fraction is the share of triangles to remove
  // (clamped to at most 1); at or below 0, or not a number, dest becomes a full copy and nothing
  // else happens. Otherwise the result is rebuilt as welded triangles (quads split, edges and
  // face arrays other than the indices dropped) even when nothing collapses. max_error: the
  // largest error (a distance, negative as 0); uv_tolerance, color_tolerance and
  // material_tolerance: the largest drifts, clamped to 0..1 (1 switches the test off);
  // normal_angle: the largest normal turn, clamped to 0..pi (pi off); keep_border: vertices on
  // open edges stay; border_penalty: added to collapses between two border vertices (squared
  // with its sign in the quadric modes).
  MeshBase &simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                     Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshBase *dest = nullptr);

  // Immediate drawing (main thread). draw: every triangle and quad with the technique the
  // display chooses for material (null: MaterialDefault) in the current render mode, one full
  // vertex per corner from the arrays present (faces without vertex normals take their stored
  // face normal); nothing without a technique. Debug lines, each layer left out when its colour
  // has alpha 0: draw2D fills faces (x and y), draws edge bands by the edge flags (edge_width,
  // twice with flag bit 2), edges as lines and vertices as squares; drawNormals2D lines along
  // vertex and edge normals; drawNormals lines along vertex normals, tangents and binormals and
  // from edge middles and face centres along their stored normals.
  void draw(const Material *material = nullptr) const;
  void draw2D(const Color &vertex_color, const Color &edge_color, const Color &face_color, Flt vertex_radius, Flt edge_width) const;
  void drawNormals2D(Flt length, const Color &edge_color, const Color &vertex_color) const;
  void drawNormals(Flt length, const Color &face_color, const Color &normal_color, const Color &tangent_color, const Color &binormal_color) const;
};

// Per axis the scale that stretches from's extent onto to's, 0 on an axis where from spans less
// than 3.5e-5 (fit presses it onto to.min there).
Vec BoxFitScale(const Box &from, const Box &to);

// A record on the heap, all zero, for holders that keep it by pointer; DeleteMeshBase frees its
// arrays and the record and nulls the pointer (null does nothing).
MeshBase *NewMeshBase();
void DeleteMeshBase(MeshBase *&mesh);

// 1 when (edge.x, edge.y) is a side of the face in its winding order (the last corner to the
// first included), 0 when it is a side the other way, -1 when it is no side; the winding order
// wins in a degenerate face.
Int EdgeFaceSide(const VecI2 &edge, const VecI &tri);
Int EdgeFaceSide(const VecI2 &edge, const VecI4 &quad);
// The edge flag of the same edge with its vertices swapped: bits 0 and 1 exchanged.
constexpr Int ReverseEdgeFlag(Int flag) { return (flag & ~3) | ((flag & 1) << 1) | ((flag >> 1) & 1); }
}  // namespace XN
