#pragma once
// WaterMesh: one body of water of any shape (a lake or a river) that a game area keeps: the
// shape that tells what is under water, the geometry drawn, its bounds, how deep below the
// surface still counts as water, and its material (a reference into the "Water Material" cache;
// none: the global Water's own material).
//
// File form, little-endian: version (variable-length unsigned, 0), lake (1 byte), depth (Flt),
// box (min then max, 6 Flt), the MeshBase and MeshRender bodies (mesh/MeshBase.h,
// mesh/MeshRender.h), the material's cache name relative to the file's folder (File::putStr32,
// empty for none). Loading another version, a file that ends early, damaged mesh data or a name
// running past the end gives false with the water mesh deleted; non-finite floats of depth and
// box take their defaults (1 and the zero box). A material named by the file is required from
// the cache (in its stopping mode a missing one ends the program there).
//
// One thread at a time; the render owns GPU buffers (created at first use on the main thread).
#include "geometry/Box.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "renderer/WaterMtrl.h"

namespace XN {
class File;

struct WaterMesh {
  // Bounds of a shape no higher than this count as flat: one surface at box.max.y.
  static constexpr Flt FlatHeight = 0.01f;

  Bool lake = true;   // lake or river technique
  Flt depth = 1;      // how far below the surface still counts as water
  Box box{Vec(0, 0, 0), Vec(0, 0, 0)};
  MeshBase shape;     // positions and faces, for under
  MeshRender render;  // what is drawn
  WaterMtrlPtr material;

  // A copy of shape's positions and faces, its bounds, the render built from all of it; false
  // (deleted) when shape has no positions or the render cannot be built.
  Bool create(const MeshBase &shape, Bool lake, Flt depth, const WaterMtrlPtr &material);
  WaterMesh &del();  // empty, the defaults above
  Bool flat() const { return box.max.y - box.min.y <= FlatHeight; }

  // Whether pos is under this water: inside the box in x and z, not above box.max.y, not below
  // box.min.y - depth. Flat: over any face of the shape in the xz plane, depth below =
  // box.max.y - pos.y. Otherwise the surface height h of the first triangle, then quad, over
  // (pos.x, pos.z) (interpolated), with 0 <= h - pos.y < depth, depth below = h - pos.y.
  // depth_below (when not null) is written only on true.
  Bool under(const Vec &pos, Flt *depth_below = nullptr) const;

  // The body's part in the application's render callback in RM_WATER, by Water.pass (Water.h):
  // WATER_PASS_REFLECTION: a flat body whose surface is not above the camera and whose box is in
  // the view frustum requests the renderer's reflection of its surface with priority 0 (and
  // Water's keep-shadows and shift); WATER_PASS_UNDER: when the camera's near point is under it,
  // Water.setUnder with the surface above that point and the body's material (Water's own
  // without one); WATER_PASS_DRAW: in the view frustum, Water.drawMesh with the lake or river
  // family and that material.
  void draw() const;

  Bool save(File &f, CChar *path = nullptr) const;
  Bool load(File &f, CChar *path = nullptr);
};
}  // namespace XN
