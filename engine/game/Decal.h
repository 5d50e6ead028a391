#pragma once
// Decal: an oriented box (the cube -1..1 under matrix) whose material is projected onto whatever
// lies inside it on screen, with a colour and the stencil switch (drawn only where the stencil
// marks the surfaces that take decals). Game areas store their decals; the world keeps them.
//
// The decal holds one counted reference on its material.
//
// "Decal" record, little-endian: version (variable-length unsigned, 0), stencil (1 byte), colour
// (4 f32), matrix (x, y, z, position: 12 f32), the material as a compact name-or-id relative to
// the path. A load of another version or a short record resets the decal and fails.
//
// Threads: one thread at a time.
#include "math/Matrix.h"
#include "math/Vec4.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class File;

class Decal {
 public:
  Bool stencil = false;
  Vec4 color{1, 1, 1, 1};
  Matrix matrix{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};

  const MaterialPtr &material() const { return material_; }
  Decal &material(const MaterialPtr &material);

  // Stencil off, colour (1, 1, 1, 1), identity matrix; del also releases the material.
  Decal &reset();
  Decal &del();

  // matrix = world_matrix / object_matrix: the decal placed at world_matrix, kept relative to an
  // object placed at object_matrix.
  Decal &setMatrix(const Matrix &object_matrix, const Matrix &world_matrix);

  Bool save(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);

 private:
  MaterialPtr material_;
};
}  // namespace XN
