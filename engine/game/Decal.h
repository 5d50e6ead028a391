#pragma once
// Decal: an oriented box (the cube -1..1 under matrix) whose material is projected onto whatever
// lies inside it on screen, with a colour and the stencil switch (drawn only where the stencil
// marks the surfaces that take decals). Game areas store their decals; the world keeps them.
//
// The decal holds one counted reference on its material. It draws through four techniques of the
// main shader, chosen when the material changes or a record is loaded: "Decal" (+ "N" when the
// material has a normal image), "DecalP" for the palette stages, and their full-target forms
// "DecalF" (+ "N") and "DecalFP", used when the camera is near enough to cut the box (within the
// near distance of the ball around it). Without a material with a colour image there are none
// and the decal draws nothing.
//
// Drawing (inside the renderer's overlay or palette stages, which bind the linear depth): nothing
// while the renderer's decals are off or the view misses the ball around the box; else the
// material and the shader values, under stencil mode 2 when stencil is set (the surfaces the
// stencil marks with 128 alone; mode 0 afterwards), blend mode ALPHA_BLEND_FACTOR, or ALPHA_ADD
// in the palette stages; the unit box with culling and the depth test on and no depth writes,
// or the full-target quad.
//
// "Decal" record, little-endian: version (variable-length unsigned, 0), stencil (1 byte), colour
// (4 f32), matrix (x, y, z, position: 12 f32), the material as a compact name-or-id relative to
// the path. A load of another version or a short record resets the decal and fails.
//
// Threads: one thread at a time; drawing on the main thread.
#include "math/Matrix.h"
#include "math/Vec4.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class File;
class ShaderTech;

class Decal {
 public:
  Bool stencil = false;
  Vec4 color{1, 1, 1, 1};
  Matrix matrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};

  const MaterialPtr &material() const { return material_; }
  // Takes the material and chooses the techniques again (also for the same one, whose images
  // may have changed).
  Decal &material(const MaterialPtr &material);
  // The techniques: 0 through the box, 1 its palette form, 2 and 3 the full-target forms.
  ShaderTech *technique(Int i) const { return techniques_[i]; }

  // Stencil off, colour (1, 1, 1, 1), identity matrix; del also releases the material.
  Decal &reset();
  Decal &del();

  // matrix = world_matrix / object_matrix: the decal placed at world_matrix, kept relative to an
  // object placed at object_matrix.
  Decal &setMatrix(const Matrix &object_matrix, const Matrix &world_matrix);

  // Draws the decal placed at matrix * parent, or at matrix, with opacity alpha (see above).
  void draw(const Matrix &parent, Flt alpha) const;
  void draw(Flt alpha) const;

  Bool save(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);

 private:
  void chooseTechniques();
  void drawAt(const Matrix &m, Flt alpha) const;

  MaterialPtr material_;
  ShaderTech *techniques_[4] = {};
};
}  // namespace XN
