#pragma once
// An animated skeleton, so far in its least form: the posed instance of a Skeleton that skinned
// meshes draw with. It holds the root's matrix (the model's world matrix, including the skeleton
// scale; it picks the mesh's level of detail) and one world matrix per bone, mapping the bind
// pose of the model to the world. Posing by animations comes with the animation system; callers
// set the matrices themselves until then. The skeleton is borrowed; the record owns its bone
// poses. One thread at a time; setMatrix on the drawing (main) thread.
#include "math/Matrix.h"
#include "memory/Memp.h"
#include "memory/Mems.h"

namespace XN {
struct Skeleton;

struct PoseBone {
  Matrix matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
};

struct AnimatedSkeleton {
  PoseBone root;
  Mems<PoseBone> bones;        // one per skeleton bone, same indices
  const Skeleton *skeleton = nullptr;
  Flt scale = 0;
  // The renderer's bookkeeping while the skeleton's parts are queued: its group in each skinned
  // draw list (solid, ambient, -, shadow) and its blended record; -1 for none.
  mutable Int drawList[4] = {-1, -1, -1, -1};
  mutable Int drawBlend = -1;

  // One identity pose per bone of skeleton (none without one); the root's matrix is
  // initial_matrix with each axis brought to length scale (scale times the identity when an axis
  // has length 0).
  void create(const Skeleton *skeleton, Flt scale, const Matrix &initial_matrix);
  // bones + 1 matrices: [0] the root's, [i + 1] bone i's (the numbering of vertex bone bytes).
  void getMatrixes(const Memp<Matrix> &matrixes) const;
  // The root and up to 255 bone matrices into the object-matrix slots (0 the root, i + 1 bone i),
  // the matrix count, and the root's matrix as the current object matrix (graphics, main thread).
  void setMatrix() const;
};
}  // namespace XN
