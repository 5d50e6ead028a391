/*
 * Keeps the cube's axis convention in one table and derives from it both the views that draw the
 * faces and the matrices that look them up, so the two stay in agreement.
 */
#include "renderer/ShadowCube.h"

namespace XN {
// In each row right cross up equals forward; an edit must keep this handedness.
const ShadowCubeFace ShadowCubeFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // +x
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // -x
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   // +y
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // -y
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // +z
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // -z
};
const Int ShadowCascadeFaces[6] = {4, 5, 0, 1, 2, 3};

Matrix ShadowFaceView(Int face, const Vec &pos) {
  const ShadowCubeFace &f = ShadowCubeFaces[face];
  return Matrix(f.right, f.up, f.forward, pos);
}

Matrix4 ShadowFaceTransform(Int face, const Vec2 &half, Flt bias) {
  const ShadowCubeFace &f = ShadowCubeFaces[face];
  // On face 4 with half (10, 10) and bias 0.3, the point (5, 0, 40) gives direction (0.5, 0, 1)
  // and depth 39.7.
  return Matrix4(Vec4(f.right / half.x, 0), Vec4(f.up / half.y, 0), Vec4(0, 0, 0, 1), Vec4(f.forward, -bias));
}

Matrix4 ShadowFacePerspective(Int face, Flt tan_half) {
  const ShadowCubeFace &f = ShadowCubeFaces[face];
  return Matrix4(Vec4(f.right / tan_half, 0), Vec4(f.up / tan_half, 0), Vec4(f.forward, 1), Vec4(0, 0, 0, 0));
}
}  // namespace XN
