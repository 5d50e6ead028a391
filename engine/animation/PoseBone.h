#pragma once
// The pose of one bone (or of an animated skeleton's root) in a frame: the animation state
// summed from the frame's animations, in the parent bone's space, and the resulting matrix. All
// zero means not animated. Plain data.
#include "math/Matrix.h"
#include "math/Orient.h"

namespace XN {
struct PoseBone {
  Orient orn = Orient(Vec(0, 0, 0), Vec(0, 0, 0));  // summed weighted orientations
  Vec rot = Vec(0, 0, 0);    // an extra rotation: axis times angle in radians
  Flt roll = 0;              // an extra turn about the bone's own direction (the root's: z)
  Vec pos = Vec(0, 0, 0);    // position offset
  Vec scale = Vec(0, 0, 0);  // scale offsets along the bone's right axis, perp and dir
  Bool disabled = false;          // not animated: takes the parent's matrix
  Bool disabledChildren = false;  // the value last given to disableChildren
  Bool manual = false;            // manualMatrix is the matrix
  Bool worldTransform = false;    // worldMatrix applies in world space
  Matrix matrix = Matrix(Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0));  // bind-pose model space to world
  Matrix manualMatrix = matrix, worldMatrix = matrix;
  // Motion (AnimatedSkeleton::updateVelocities): the world position of the bone's centre at the
  // last update, its velocity per second, and the smoothed fur velocity.
  Vec center = Vec(0, 0, 0), vel = Vec(0, 0, 0), furVel = Vec(0, 0, 0);

  // The animation state zero, manual and worldTransform off; disabled stays.
  void clear();
  // Nothing for blend <= 0, clear for 1 or more; between, the state times 1 - blend and the
  // world matrix faded towards the identity by blend.
  void clear(Flt blend);
  void forceMatrix(const Matrix &m) {
    manual = true;
    manualMatrix = m;
  }
};
}  // namespace XN
