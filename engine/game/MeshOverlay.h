#pragma once
// MeshOverlay: geometry cut out of a mesh by an oriented box (the cube -1..1 under matrix), one
// GPU buffer per level of detail of the mesh that kept any, drawn with a material over the
// surface it was cut from (a scorch mark, a painted marking).
//
// Cutting: the triangles and quads of every part (alpha-tested parts left out) are clipped by the
// six faces of the box and kept where they lie inside; a level that keeps nothing adds no level.
// createLocal cuts in the mesh's own space (the overlay then follows the mesh's matrix);
// createWorld moves the mesh by its matrix first (the overlay is in world space). Parts read
// their CPU geometry, or their buffers back from the device when they hold none.
//
// The overlay holds one counted reference on its material. It draws through the "Overlay"
// shader's technique "T00", or "T01" when the material has a normal image; without levels or a
// material with a colour image it has no technique and draws nothing. The technique is chosen
// again whenever the material or the levels change.
//
// "Mesh Overlay" record, little-endian: version (variable-length unsigned, 0); u32 level count,
// nothing more when 0; lod_center (3 f32), box (min, max: 6 f32), matrix (x, y, z, position: 12
// f32); the material as a compact name-or-id relative to the path; per level f32 dist then the
// buffer body (MeshRender). A load resets first and fails (reset again) on another version, a
// level count larger than the bytes left can hold, a failing buffer body or a short record.
//
// Threads: creating and loading on any one thread at a time (buffers upload on first draw);
// drawing on the main thread.
#include "geometry/Box.h"
#include "math/Matrix.h"
#include "memory/Mems.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshRender.h"

namespace XN {
struct AnimatedSkeleton;
class File;
struct Mesh;
class ShaderTech;

struct MeshOverlayLod {
  Flt dist = 0;  // the squared level-of-detail measure from which this level is drawn
  MeshRender render;
};

class MeshOverlay {
 public:
  MeshOverlay() { del(); }
  MeshOverlay(const MeshOverlay &) = delete;
  MeshOverlay &operator=(const MeshOverlay &) = delete;

  const Vec &lodCenter() const { return lod_center_; }
  const Box &box() const { return box_; }
  const Matrix &matrix() const { return matrix_; }
  Int lods() const { return lods_.elms(); }
  const MeshOverlayLod &lod(Int i) const { return lods_[i]; }
  const MaterialPtr &material() const { return material_; }
  ShaderTech *technique() const { return technique_; }

  // No levels, no material, zero lod_center and box, identity matrix.
  MeshOverlay &del();

  // del, then the cut (see above). False, the overlay empty, for a mesh without parts or a box
  // that keeps nothing. createLocal: matrix = overlay_matrix / mesh_matrix (when given), cut in
  // the mesh's space; createWorld: matrix = overlay_matrix, the mesh moved by mesh_matrix.
  Bool createLocal(const Mesh &mesh, const MaterialPtr &material, const Matrix &overlay_matrix, const Matrix *mesh_matrix);
  Bool createWorld(const Mesh &mesh, const MaterialPtr &material, const Matrix &overlay_matrix, const Matrix *mesh_matrix);

  MeshOverlay &material(const MaterialPtr &material);

  // The level drawn at level-of-detail measure: the last whose dist is at most measure, the first
  // when none is (or with fewer than two levels); -1 without levels. lod(matrix) is the buffer of
  // the level for the measure of lod_center under matrix; only with levels.
  Int lodIndex(Flt measure) const;
  const MeshRender &lod(const Matrix &matrix) const;

  // Draws the chosen level with the material over the surface, blended by alpha: under the
  // skeleton's bone matrices (the level chosen for its root), under matrix as the single object
  // matrix, or under the current object matrix (the level chosen as for the identity). Nothing
  // without a technique.
  void draw(const AnimatedSkeleton &skel, Flt alpha) const;
  void draw(const Matrix &matrix, Flt alpha) const;
  void draw(Flt alpha) const;

  Bool save(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);

 private:
  Bool create(const Mesh &mesh, const MaterialPtr &material, const Matrix &cut_matrix, const Matrix *mesh_matrix);
  void chooseTechnique();
  // The shader parameters and states, then the level's draw (by bone splits when skinned).
  void drawLevel(const MeshRender &render, Flt alpha, Bool skinned) const;

  Vec lod_center_;
  Box box_;
  Matrix matrix_;
  Mems<MeshOverlayLod> lods_;
  MaterialPtr material_;
  ShaderTech *technique_ = nullptr;
};
}  // namespace XN
