#pragma once
// MeshRender: the GPU form of one piece of geometry: a vertex buffer in the packed layout of its
// vertex flags (format: the MeshBase bits of the components each vertex holds, in the order and
// forms of the mesh vertex table of graphics/VtxDecl.h, compressed with packed normals and one
// packed tangent), a triangle-list index buffer (16-bit up to 65536 vertices), the shared vertex
// declaration of (format, compression) from VtxDeclMap, and the bone splits of skinned geometry.
//
// Ownership: the record owns its buffers and its split array; the declaration belongs to the
// display's map. Threads: one record is used by one thread at a time; buffers are built, locked
// and read on any thread from their processor copies and uploaded by the main thread at their
// first use (graphics/VertexBuffer.h). Failure: creation leaves either a complete record or an
// empty one and says which; every operation that locks a buffer reports a lock that fails.
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Box;
class File;
struct MeshBase;
class Str;
class VtxDecl;

enum MESH_STORAGE : Byte {
  STORAGE_COMPRESSED = 1,   // normals and tangents packed into 4 bytes each
  STORAGE_SIGNED = 2,       // packed with the signed encoding (data of old files, see upgradeLoaded)
  STORAGE_LOCAL_BONES = 4,  // vertex bone bytes index their split's bone list
};
// The vertex flags a format can hold.
constexpr UInt VERTEX_RENDERABLE = 0xB80001FF;
// Bone values a draw takes without splits: below this.
constexpr Int MeshRenderMaxBones = 60;

// One bone split, 268 bytes in files: the mesh bone values of its local bones, then its counts.
struct BoneSplit {
  Byte bones[256];
  Int vertexCount, triCount, boneCount;

  // The highest local index below boneCount whose entry is bone: 0 (localBone) or -1 (findBone)
  // when there is none.
  Int localBone(Int bone) const;
  Int findBone(Int bone) const;
};
static_assert(sizeof(BoneSplit) == 268);

class MeshRender {
 public:
  VertexBuffer vertexBuffer;
  IndexBuffer indexBuffer;
  Byte storage = 0;  // MESH_STORAGE bits
  Int triCount = 0, splitCount = 0;
  UInt format = 0;
  BoneSplit *splits = nullptr;
  VtxDecl *declaration = nullptr;

  MeshRender() = default;
  MeshRender(const MeshRender &src) { create(src); }
  MeshRender &operator=(const MeshRender &src) {
    create(src);
    return *this;
  }
  ~MeshRender() { del(); }

  // Buffers for vtxs vertices of format and tris triangles, of zeros, or unfilled without zero
  // (for a caller that writes every byte); false (record empty) when the declaration or a
  // buffer cannot be made.
  Bool createBuffers(Int vtxs, Int tris, UInt format, Bool compress, Bool zero = true);
  // The buffers from base without splits: the components of base.flag() & flag_and, the
  // triangles, then every quad (a, b, c, d) as (a, b, d), (d, b, c). False with the record empty
  // when the buffers cannot be made or locked.
  Bool createRaw(const MeshBase &base, UInt flag_and = 0xFFFFFFFF, Bool optimize = false, Bool compress = false);
  // createRaw, or with bones of flag_and holding a value of 60 or more, bone splits
  // (mesh/MeshRenderSplit.cpp): the faces, triangles then quads, go to the first group whose bone
  // values (counted where the weight is not 0, every byte without weights) stay within 60 with
  // the face's, else to a new group; each group is built from the vertices its faces use (a
  // vertex shared between groups is in each), its quads split, its bone bytes made local to its
  // split's ascending bone list; the groups' buffers follow one another, one split per group.
  Bool create(const MeshBase &base, UInt flag_and = 0xFFFFFFFF, Bool optimize = false, Bool compress = false);
  // A copy of src (its buffers, splits and shared declaration); false leaves the record empty.
  Bool create(const MeshRender &src);
  // Merging (mesh/MeshRenderMerge.cpp): this record replaced by the num sources joined in order
  // (null entries skipped; this record may be one of them), their vertices converted to the
  // layout of flag_and & the union of their formats (compressed with compress; a source of that
  // layout copied as is; components a source lacks as zeros, white colours, weights and
  // materials (255, 0, 0, 0)) and their indices moved by the vertices before them at full
  // width. With a source holding bone splits the sources are merged as geometry and built again
  // by create from geometry. A record that is not a source and already has the result's format,
  // storage, counts and buffers is written in place (no new buffers), else the result is built
  // aside and taken whole. False, with this record as it was, when the buffers cannot be made,
  // a buffer (a source's or this record's) cannot be locked or a source's buffers disagree with
  // its counts.
  Bool create(const MeshRender *const src[], Int num, UInt flag_and, Bool optimize, Bool compress);
  // Nothing when src has no vertices and no triangles, else the merge of (this, src) with every
  // flag, no reordering, compressed.
  MeshRender &add(const MeshRender &src);
  MeshRender &del();

  // Vertex-cache ordering (mesh/MeshRenderOptimize.cpp). With faces the triangles are reordered
  // for a 12-entry vertex cache, each split's triangles among themselves; with vertexes the
  // vertices are renumbered in order of first use, the unreferenced ones last in their old
  // order, and the vertex buffer is rewritten only when some vertex moves. An index at or beyond
  // the vertex count keeps both orders (a face order already written stays); a buffer that
  // cannot be locked skips that step.
  void optimize(Bool faces, Bool vertexes);
  // Converts data of old files: signed packing to unsigned, split-wide bone values to local ones.
  // False when the vertex buffer cannot be locked (nothing changed).
  Bool upgradeLoaded();

  // Offset in a vertex of the first component whose flag is in flag (the packed tangent answers
  // to both tangent and binormal); -1 when none. vtxLocked: that component of vertex 0 in the
  // locked vertex data, null while unlocked or when there is none.
  Int vtxOfs(UInt flag) const;
  Byte *vtxLocked(UInt flag) const;
  Bool is16() const { return indexBuffer.bit16; }

  // Bounds of the positions (false and the zero box without them or without a lock), and the
  // triangles' area with its area-weighted centre (0 when nothing can be read).
  Bool getBox(Box &box) const;
  Flt area(Vec *center = nullptr) const;

  // In-place edits of every vertex: positions and second positions times scale plus move; the
  // texture coordinates of set uv_index (0 to 2) moved, scaled or rotated. False only when the
  // vertex buffer cannot be locked; a component the format lacks changes nothing.
  Bool scaleMove(const Vec &scale, const Vec &move);
  Bool texMove(const Vec2 &move, Byte uv_index);
  Bool texScale(const Vec2 &scale, Byte uv_index);
  Bool texRotate(Flt angle, Byte uv_index);

  // Drawing (main thread): set makes the buffers and the declaration current; drawRaw draws
  // every triangle at once; draw does the same without splits, and with splits draws each
  // split's triangles with its bones' object matrices uploaded and the current technique
  // committed, then uploads the first matrices again. drawBoneHighlight draws with "BoneHighlight"
  // (when the shaders declare it) naming bone + 1 in the numbering the buffers use.
  void set() const;
  void drawRaw() const;
  void draw() const;
  void drawBoneHighlight(Int bone) const;

  // The file body (mesh/MeshRenderFile.cpp): version 5 written (the vertex- and index-buffer
  // forms, then, when either holds anything, storage, format, split count and the 268-byte
  // splits); versions 0 to 5 read, old vertex data converted at load (versions 0 and 1 rebuilt in
  // the current compressed layout, with bone splits where the bones need them). load replaces the
  // buffers, or leaves the render empty and gives false for an unknown version, a short read, a
  // format outside VERTEX_RENDERABLE or a vertex size that is not its format's, an index count
  // that is not a multiple of 3 or an index at or beyond the vertex count, splits whose counts
  // do not add up to the buffers' or that hold more than 60 bones, local bone bytes at or beyond
  // their split's bone count, or a format without a declaration. save is false when a buffer
  // cannot be read, else the file's ok flag. The file forms: "MSHR" and the body; by name as
  // MeshBase's (mesh/MeshBase.h), loadOrExit stopping with the mesh message.
  Bool load(File &f);
  Bool save(File &f) const;
  Bool loadFile(File &f);
  Bool loadFile(const Str &name);
  Bool saveFile(File &f) const;
  Bool saveFile(const Str &name) const;
  Bool loadOrExit(const Str &name);

  Int vtxs() const { return vertexBuffer.vtxNum; }
  Int vtxSize() const { return vertexBuffer.vtxSize; }
  UInt compressMode() const;  // the VTX_COMPRESS bits of the storage
};

// Vertex data of old files to the current meaning, in place: with swap_colors bytes 0 and 2 of
// each colour exchanged, with float_weights each weight (one Flt) packed (PackedWeightFromFlt,
// mesh/MeshFile.h). Nothing when the format has neither, or the buffer cannot be locked.
void ConvertOldVertices(MeshRender &render, Bool swap_colors, Bool float_weights);
}  // namespace XN
