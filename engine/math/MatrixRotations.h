#pragma once
// Rotations and the setters that build a frame from directions, angles, scales and positions,
// written once for float and double precision: Matrix3 and MatrixD3 take them from
// Frame3Rotations, Matrix and MatrixD from FrameRotations. Every operation returns the matrix.
//
// With c and s the cosine and sine of the angle a, the elementary rotations have the axes
//   about x: (1, 0, 0), (0, c, s), (0, -s, c)
//   about y: (c, 0, -s), (0, 1, 0), (s, 0, c)
//   about z: (c, s, 0), (-s, c, 0), (0, 0, 1)
// so a positive angle about z turns +x toward +y, about x turns +y toward +z and about y turns
// +z toward +x. About a unit axis k (t = 1 - c) the axes are (t*k.x*k.x + c, t*k.x*k.y + s*k.z,
// t*k.x*k.z - s*k.y), (t*k.x*k.y - s*k.z, t*k.y*k.y + c, t*k.y*k.z + s*k.x), (t*k.x*k.z + s*k.y,
// t*k.y*k.z - s*k.x, t*k.z*k.z + c); a longer axis gives a scaled, skewed matrix.
//
// The modifiers (rotate...) multiply the matrix by such a rotation, this = this*R, which turns
// an affine frame's position too; they do nothing when the angle is zero of either sign (for
// rotateXY when both are), testing double angles converted to Flt, so a double angle too small
// for a Flt changes nothing either. A NaN angle is applied.
#include <concepts>

#include "base/Types.h"
#include "math/MatrixProducts.h"

namespace XN {
struct Box;

template <typename M3> struct Frame3Rotations {
 protected:
  using Real = typename FrameTypes<M3>::Real;
  using Row = typename FrameTypes<M3>::Row;

 public:
  M3 &setRotate(const Row &axis, Real angle);
  M3 &setRotateX(Real angle);
  M3 &setRotateY(Real angle);
  M3 &setRotateZ(Real angle);
  M3 &setRotateXY(Real angle_x, Real angle_y);  // about x, then about y

  M3 &setDir(const Row &dir);                                     // z = dir, y = PerpN(dir), x = Cross(y, z)
  M3 &setUp(const Row &up);                                       // y = up, z = PerpN(up), x = Cross(y, z)
  M3 &setRight(const Row &right);                                 // x = right, y = PerpN(right), z = Cross(x, y)
  M3 &setDirUp(const Row &dir, const Row &up);                    // z = dir, y = up, x = Cross(up, dir)
  M3 &setDirUpRight(const Row &dir, const Row &up, const Row &right);  // z, y, x as given
  // The frame whose z axis is the direction code's vector (x, y, z): 0 Right ((0, 0, -1),
  // (0, 1, 0), (1, 0, 0)), 1 Left ((0, 0, 1), (0, 1, 0), (-1, 0, 0)), 2 Up ((1, 0, 0),
  // (0, 0, -1), (0, 1, 0)), 3 Down ((1, 0, 0), (0, 0, 1), (0, -1, 0)), 5 Back ((-1, 0, 0),
  // (0, 1, 0), (0, 0, -1)); 4 Forward and any other code give the identity.
  M3 &setDir(Int dir);

  M3 &setScale(Real scale);       // the diagonal (s, s, s)
  M3 &setScale(const Row &scale);  // the diagonal (s.x, s.y, s.z)

  // Turns dir_from toward dir_to by the fraction blend of the angle between them, after a turn
  // by roll about dir_from (a unit vector): the roll rotation (or the identity for a zero roll),
  // then when AngleBetween(dir_from, dir_to)*blend is above EPS a rotation by it about
  // CrossN(dir_from, dir_to).
  M3 &setRotation(const Row &dir_from, const Row &dir_to, Real blend, Real roll);

  M3 &rotate(const Row &axis, Real angle);
  M3 &rotateX(Real angle);
  M3 &rotateY(Real angle);
  M3 &rotateZ(Real angle);
  M3 &rotateXY(Real angle_x, Real angle_y);

 private:
  M3 &self() { return static_cast<M3 &>(*this); }
};

// The setters give the position (0, 0, 0) unless they take one.
template <typename M> struct FrameRotations : FrameProducts<M> {
 protected:
  using Real = typename FrameTypes<M>::Real;
  using Row = typename FrameTypes<M>::Row;
  using Row2 = typename FrameTypes<M>::Row2;
  using Frame3 = typename FrameTypes<M>::Frame3;

 public:
  using FrameProducts<M>::FrameProducts;
  FrameRotations() = default;

  M &setRotate(const Row &axis, Real angle);
  M &setRotateX(Real angle);
  M &setRotateY(Real angle);
  M &setRotateZ(Real angle);
  M &setRotateXY(Real angle_x, Real angle_y);

  // The orientation of the 3x3 setters with the given position.
  M &setPosDir(const Row &pos, const Row &dir);
  M &setPosDir(const Row &pos, const Row &dir, const Row &up);
  M &setPosUp(const Row &pos, const Row &up);
  M &setPosRight(const Row &pos, const Row &right);
  M &setPosDirUpRight(const Row &pos, const Row &dir, const Row &up, const Row &right);
  M &setPosDir(const Row &pos, Int dir);
  M &setPos(const Row &pos);   // identity axes
  M &setPos(const Row2 &pos);  // identity axes, position (pos.x, pos.y, 0)

  M &setScale(Real scale);
  M &setScale(const Row &scale);
  M &setScalePos(const Row &scale, const Row &pos);  // v*m = v*scale + pos
  M &setScalePos(Real scale, const Row &pos);
  M &setPosScale(const Row &pos, const Row &scale);  // v*m = (v + pos)*scale
  M &setPosScale(const Row &pos, Real scale);

  // The diagonal frame that maps src onto dest: per axis scale = (dest.max - dest.min) /
  // (src.max - src.min) and pos = dest.min - src.min*scale (a source extent of 0 gives an
  // infinite or NaN scale on that axis).
  M &setTransform(const Box &src, const Box &dest)
    requires SingleFrame<M>;
  // Maps the box into a unit-sized box centred at the origin by one extent e: scale s = 1/e
  // (1 when e is not above EPS), pos = -(min + max)/2*s. setNormalize uses the largest extent,
  // ties going to x, then y.
  M &setNormalize(const Box &box)
    requires SingleFrame<M>;
  M &setNormalizeX(const Box &box)
    requires SingleFrame<M>;
  M &setNormalizeY(const Box &box)
    requires SingleFrame<M>;
  M &setNormalizeZ(const Box &box)
    requires SingleFrame<M>;

  // The 3x3 setRotation about the pivot pos, which stays fixed.
  M &setRotation(const Row &pos, const Row &dir_from, const Row &dir_to, Real blend, Real roll);

  M &rotate(const Row &axis, Real angle);
  M &rotateX(Real angle);
  M &rotateY(Real angle);
  M &rotateZ(Real angle);
  M &rotateXY(Real angle_x, Real angle_y);

  // Keeps the axes and sets pos = anchor - anchor*axes, so that anchor maps onto itself.
  M &anchor(const Row &anchor);
  // The transform by m about the point pos: axes = m's axes, pos = pos - pos*m's axes (+ m.pos).
  M &setTransformAtPos(const Row &pos, const Frame3 &m);
  M &setTransformAtPos(const Row &pos, const M &m);
  // this.pos -= pos, this = this*m, this.pos += pos.
  M &transformAtPos(const Row &pos, const Frame3 &m);
  M &transformAtPos(const Row &pos, const M &m);

 private:
  M &setNormalizeBy(const Box &box, Flt extent)
    requires SingleFrame<M>;
  M &self() { return static_cast<M &>(*this); }
};
}  // namespace XN
