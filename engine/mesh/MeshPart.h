#pragma once
// A part of a mesh: one piece of geometry (CPU record and GPU buffers) with a name, flag bits,
// draw parameters, up to four materials and its variations. The part owns its geometry, its
// buffers, its variation slots and one reference to each non-null material; multiKey is
// borrowed. Parts move (move construction, swap), they are never copied as bytes. Not shared
// between threads while it changes; building buffers takes the display lock inside the device.
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/Variation.h"

namespace XN {
struct AnimatedSkeleton;
struct Box;
class Enum;
class File;
class Image;
struct Matrix;
struct Matrix3;
struct Vec4;
struct Mesh;
struct MaterialComboData;

enum PART_FLAG : Byte {
  PART_HIDDEN = 0x01,  // left out when the parts of a level are merged into one geometry
  PART_MARKED = 0x02,  // kept, copied, loaded and saved; kept by a merge of parts all having it
};

struct MeshPart {
  // What queueing the part for drawing reads comes first, in two cache lines (the mask, the
  // combination, the variations up to the default's fur technique): parts are large and drawn
  // in runs, so each line read is a wait.
  alignas(64) UInt drawMask = 1;          // draw-group bits
  MaterialComboData *multiKey = nullptr;  // entry in MultiMaterials, null for one material
  // The part's variations: variation 0 (the default) and variations 1 .. n-1 (the fields the
  // variation operations below are named after).
  Mems<Variation> variationSlots;
  Variation defaultVariation;

  MeshBase base;      // CPU geometry; may be empty while render holds data
  MeshRender render;  // GPU buffers built from base
  Char8 name[32] = {};  // zero-terminated within the 32 bytes
  Byte flag = 0;        // PART_FLAG bits
  Flt vtxHeightmap = 0;  // heightmap value of a heightmap part, 0 for ordinary parts
  UInt drawGroupId = 0;  // last UID word of the draw-group element, 0 none
  MaterialPtr material1, material2, material3;

  MeshPart() = default;
  MeshPart(MeshPart &&src) noexcept { swap(src); }
  MeshPart &operator=(MeshPart &&src) noexcept {
    swap(src);
    return *this;
  }
  MeshPart(const MeshPart &) = delete;
  MeshPart &operator=(const MeshPart &) = delete;
  ~MeshPart() { del(); }
  void swap(MeshPart &other) noexcept;

  MeshPart &del();
  void delBase() { base.del(); }
  void delRender() { render.del(); }
  // Everything but the geometry and the buffers; keep_techniques false nulls the techniques.
  void copyParams(const MeshPart &src, Bool keep_techniques);
  // A copy of src keeping the geometry arrays in flag_and; the buffers are copied when src's
  // vertex format fits flag_and, else rebuilt from the copied geometry.
  MeshPart &create(const MeshPart &src, UInt flag_and = 0xFFFFFFFF);
  // The arrays named by flag leave the part's geometry (nothing at all when neither base nor
  // the buffers hold one of them); buffers are rebuilt and techniques chosen again; a part with
  // only buffers edits a temporary base. keep: everything outside flag_and leaves.
  MeshPart &exclude(UInt flag);
  MeshPart &keep(UInt flag_and) { return exclude(~flag_and); }
  // The arrays named by flag added to base (MeshBase::include); a part with only buffers first
  // gets base read back from them, and keeps it.
  MeshPart &include(UInt flag);
  // The processor copies of the vertex and then the index buffer freed once they are in GL
  // (VertexBuffer::releaseData); reading the buffers later reads GL.
  MeshPart &releaseBufferData();
  // src's geometry appended to base and its buffers to render, each only when src has it (mesh/
  // MeshPartJoin.cpp); the part stays marked only when src is; src's variations beyond this
  // part's count are appended.
  MeshPart &add(const MeshPart &src);
  // Per piece (the faces connected through shared sides, positions within 3.5e-5 counting as
  // shared; mesh/MeshPartPieces.cpp): every corner of a piece's faces gets one value, in base and
  // rebuilt buffers (techniques chosen again); a part with only buffers edits a temporary base.
  // setPieceAnchor: VERTEX_POSITION2 = the point of the piece's face nearest to uv in the first
  // texture channel that lies at uv (the face's centroid where its texture triangle gives none);
  // setPieceSize: VERTEX_SIZE random in [0, 1024); setPieceColor: VERTEX_COLOR with blue, green
  // and red each random in [255 - amount * 255, 255] (0 white), alpha 255.
  MeshPart &setPieceAnchor(const Vec2 &uv);
  MeshPart &setPieceSize();
  MeshPart &setPieceColor(Flt amount);
  MeshPart &delPieceSize() { return exclude(VERTEX_SIZE); }
  // Buffers from base with every array (compressed layout unless compress is false).
  MeshPart &setRender(Bool optimize = true, Bool compress = true);
  // base rebuilt from the buffers (every component), unless only_if_empty and it has geometry.
  MeshPart &setBase(Bool only_if_empty = false);
  void setName(CChar8 *text);  // bounded copy, always terminated

  Bool hasBase() const { return base.vertexCount || base.edgeCount || base.triCount || base.quadCount; }
  Bool hasRender() const { return render.vtxs() || render.triCount; }

  // Answered from base when the part has geometry, else from render.
  UInt flags() const;
  Int vtxs() const;
  Int tris() const;
  Int faces() const;
  Int trisTotal() const;
  Int quads() const;
  Int edges() const { return base.edgeCount; }
  Bool getBox(Box &box) const;  // false and the zero box when neither has positions
  Flt area(Vec *center = nullptr) const;
  Long memUsage() const;

  // Materials: slot 0 is the default variation's material, slots 1..3 material1..3 (a part
  // whose slot 1 is null has one material). material(i) outside 0..3 is a shared null pointer.
  MaterialPtr &material(Int i);
  const MaterialPtr &material(Int i) const;
  // Slot 0 = m and slots 3, 2, 1 released; then multiKey and the techniques for lod_index.
  void setMaterial(const MaterialPtr &m, Int lod_index = 0);
  void setMaterials(const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const MaterialPtr &m3, Int lod_index = 0);
  // multiKey = the MultiMaterials entry of the four slots when slot 1 is set, else null.
  void setMultiKey();
  // Slot i takes old slot order[i]; the per-vertex material weights of base and of the vertex
  // buffer are permuted the same way; multiKey follows. Techniques are not chosen again.
  void remapMaterials(const Byte (&order)[4]);
  // The same four slots, and in every variation the same material (a variation only one part has
  // must use the default's).
  Bool sameMaterials(const MeshPart &other) const;
  // Chooses the techniques of every variation for level lod_index (GetShader family). With the
  // material filter set, only a part holding that material in a slot chooses.
  void setShader(Int lod_index);
  // Tangents and binormals computed (buffers rebuilt, techniques chosen) when a variation's
  // material has a normal map with normal or bump strength, or a detail map with detail power;
  // else both leave the geometry. Slots 1..3 are not looked at.
  void setAutoTanBin();

  // Variations: n = variationSlots.elms() + 1, variation 0 the default.
  Int variations() const { return variationSlots.elms() + 1; }
  // max(count, 1) variations; each added one takes the default's material and its techniques
  // are chosen.
  void variations(Int count);
  // Variation i, or for i outside 0 .. n - 1 a shared empty record.
  const Variation &variation(Int i) const;
  // Variation i's material (i = 0: setMaterial); out-of-range i does nothing.
  void variation(Int i, const MaterialPtr &m);
  // The variation the renderer draws: its current variation index when below n, else the
  // default.
  inline const Variation &drawVariation() const;  // mesh/MeshDrawChoice.h
  void variationRemove(Int i);
  void variationMove(Int from, Int to);
  void variationKeep(Int i);
  // The variations rebuilt for mesh to's list, each taken by name from the part's variations
  // as numbered in mesh from (names from lacks take the default).
  void variationsRemap(const Mesh &from, const Mesh &to);

  // Drawing, main thread (the level and mesh forms run these for their parts). A part whose
  // drawMask shares no bit with the renderer's draw mask draws nothing. Queued: draw files the
  // part into the draw lists of the renderer's phase (in the early-Z pre-pass the first part of
  // a call drawn there sets the first object matrix);
  // drawPlain into the plain lists; drawShadow into the shadow lists, drawing at once with the
  // renderer's shared shadow technique. Immediate, with the matrices already set: drawBehind,
  // drawBlend, drawTattoo (render mode 5 only) and drawStencilShadow.
  void draw(const Matrix &matrix, const Vec &vel = Vec(0, 0, 0), const Vec &ang_vel = Vec(0, 0, 0), Bool early_z = false) const;
  void drawPlain(const Matrix &matrix) const;
  void drawShadow(const Matrix &matrix) const;
  void drawShadow(const Matrix &matrix, Bool &first) const;
  // Skinned: the part's buffers into the skeleton's lists (or its blended record), the same
  // phases without early-Z and velocities.
  void draw(const AnimatedSkeleton &skel) const;
  void drawShadow(const AnimatedSkeleton &skel) const;
  void drawBehind(const Color &visible, const Color &behind) const;
  void drawOutline(const Color &color) const;
  // With "BoneHighlight" naming bone, in the simple shader's technique (skinned or not).
  void drawBoneHighlight(Int bone) const;
  // Colour given: the material's colour times it reaches "Material" (also for techniques that
  // are not blend techniques, with alpha 1).
  void drawBlend(const Vec4 *color = nullptr) const;
  void drawTattoo(const Image &image, const Color &color) const;
  // Stencil mode 9 and a full draw, or with the camera inside and unskinned buffers mode 10
  // skipping the first vertex-count indices; the main shader's stencil technique of the light.
  void drawStencilShadow(Bool inside) const;

  // Geometry edits that keep the buffers in step (mesh/MeshPartTransform.cpp). Direct: the
  // MeshBase operation on base and the same edit in place on the vertex buffer; a buffer that
  // cannot be locked is rebuilt from base (or left as it is without base). scale and scaleMove
  // divide vtxHeightmap by the scale's largest absolute component (not when it is 0).
  MeshPart &move(const Vec &move);
  MeshPart &scale(const Vec &scale);
  MeshPart &scaleMove(const Vec &scale, const Vec &move);
  MeshPart &texMove(const Vec2 &move, Byte uv_index);
  MeshPart &texScale(const Vec2 &scale, Byte uv_index);
  MeshPart &texRotate(Flt angle, Byte uv_index);
  // Through base: a part holding only buffers gets a temporary base read back from them (freed
  // again after), the operation runs on base and buffers that existed are rebuilt from it
  // (optimised, compressed; techniques kept). The transforms divide vtxHeightmap by the matrix's
  // Matrix3::maxScale (of the first matrix for animate; not when it is 0). An empty matrix list
  // changes nothing.
  MeshPart &transform(const Matrix3 &matrix);
  MeshPart &transform(const Matrix &matrix);
  MeshPart &animate(const Memp<Matrix> &matrices);
  MeshPart &animate(const AnimatedSkeleton &skel);  // with skel's root and bone matrices (getMatrixes)
  MeshPart &boneRemap(const Memp<Byte> &remap);

  // File forms (mesh/MeshPartFile.cpp): the part body, version 5 written (name zero-padded,
  // settings, material references, variations' materials, geometry, buffers), versions 0 to 4
  // read (old flag bits 1 and 4 as hidden and marked, four material names), and the part forms
  // inside mesh versions 1 and 0; "MSHP" and the body alone in a file. Materials are required
  // from the "Material" cache relative to path; names are terminated within their field. A read
  // ends with the multi-material key and the techniques of level 0; readers empty the part first
  // and again on failure.
  Bool load(File &f, CChar *path);
  Bool loadVersion1(File &f, CChar *path);
  Bool loadVersion0(File &f, CChar *path);
  Bool save(File &f, CChar *path) const;
  Bool loadFile(File &f, CChar *path);
  Bool saveFile(File &f, CChar *path) const;

  // Group 0..31 sets that single bit and the UID word of e's element group; other groups clear
  // both.
  MeshPart &drawGroup(Int group, const Enum *e);
  Int drawGroup() const;  // highest set bit of drawMask, -1 for none
};

// The scale factor of a scale vector for heightmap values and level distances: its largest
// absolute component.
Flt MeshScaleFactor(const Vec &scale);
}  // namespace XN
