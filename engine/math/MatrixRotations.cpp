/*
 * Builds rotation, direction, scale and pivot frames, and turns existing frames in place, from one
 * set of templates for both precisions. Helpers in the anonymous namespace do the arithmetic, and
 * the members are thin calls into them. Setters compute a complete frame before assigning it; the
 * affine ones fill a 3x3 frame and join it to a position. Modifiers multiply on the right, so a
 * later rotation acts after those already in the frame and moves an affine position too.
 */
#include "math/MatrixRotations.h"

#include "math/Angles.h"
#include "math/Direction.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
// In a function parameter these aliases are not deduced: M comes from the matrix argument or is
// given explicitly, and scalars and vectors convert to its precision.
template <typename M> using RealOf = typename FrameTypes<M>::Real;
template <typename M> using RowOf = typename FrameTypes<M>::Row;
template <typename M> using Frame3Of = typename FrameTypes<M>::Frame3;

// The axis k is used as given, without normalising. For k = (0, 0, 1) and a quarter turn, s = 1, c
// = 0 and t = 1 give the rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), the same as the elementary turn
// about z.
template <typename M3> M3 RotationAbout(const RowOf<M3> &k, RealOf<M3> angle) {
  using Row = RowOf<M3>;
  RealOf<M3> s, c;
  SinCos(s, c, angle);
  auto t = 1 - c;
  return M3(Row(t * k.x * k.x + c, t * k.x * k.y + s * k.z, t * k.x * k.z - s * k.y),
            Row(t * k.x * k.y - s * k.z, t * k.y * k.y + c, t * k.y * k.z + s * k.x),
            Row(t * k.x * k.z + s * k.y, t * k.y * k.z - s * k.x, t * k.z * k.z + c));
}

// The elementary rotations: their axes, and the turn they give a row vector r (r*R written out
// without the terms that R's zeros and ones leave unchanged).
template <typename Row> struct TurnX {
  // Filled by MakeTurn; one sine and cosine pair then serves every row of the frame being turned.
  VecComp<Row> s, c;
  template <typename M3> M3 axes() const { return M3(Row(1, 0, 0), Row(0, c, s), Row(0, -s, c)); }
  // With s = 1 and c = 0, (0, 1, 0) becomes (0, 0, 1).
  Row operator()(const Row &r) const { return Row(r.x, r.y * c - r.z * s, r.y * s + r.z * c); }
};
template <typename Row> struct TurnY {
  VecComp<Row> s, c;
  template <typename M3> M3 axes() const { return M3(Row(c, 0, -s), Row(0, 1, 0), Row(s, 0, c)); }
  // With s = 1 and c = 0, (0, 0, 1) becomes (1, 0, 0).
  Row operator()(const Row &r) const { return Row(r.x * c + r.z * s, r.y, r.z * c - r.x * s); }
};
template <typename Row> struct TurnZ {
  VecComp<Row> s, c;
  template <typename M3> M3 axes() const { return M3(Row(c, s, 0), Row(-s, c, 0), Row(0, 0, 1)); }
  // With s = 1 and c = 0, (1, 0, 0) becomes (0, 1, 0).
  Row operator()(const Row &r) const { return Row(r.x * c - r.y * s, r.x * s + r.y * c, r.z); }
};

template <template <typename> class Turn, typename M> Turn<RowOf<M>> MakeTurn(RealOf<M> angle) {
  Turn<RowOf<M>> turn;
  SinCos(turn.s, turn.c, angle);
  return turn;
}
template <template <typename> class Turn, typename M3> M3 Rotation(RealOf<M3> angle) {
  return MakeTurn<Turn, M3>(angle).template axes<M3>();
}
// A frame's rows (and an affine frame's position) turned in place, unless the angle is zero as a
// Flt.
template <template <typename> class Turn, typename M> M &Rotate(M &m, RealOf<M> angle) {
  // A double angle of 1e-50 becomes 0 as a Flt, so the frame keeps its exact elements.
  if (Flt(angle) == 0) return m;
  auto turn = MakeTurn<Turn, M>(angle);
  // Each new row depends only on its own old value, so the rows can be overwritten one after
  // another.
  m.x = turn(m.x);
  m.y = turn(m.y);
  m.z = turn(m.z);
  // Must be a compile-time test, since a 3x3 frame has no pos to name.
  if constexpr (AffineFrame<M>) m.pos = turn(m.pos);
  return m;
}
// this = this*R for the axis-angle rotation R.
template <typename M> M &RotateAbout(M &m, const RowOf<M> &axis, RealOf<M> angle) {
  // For an affine frame this selects the mul overload taking a 3x3 operand, which turns the
  // position as well. The product allows m as its own destination.
  if (Flt(angle) != 0) m.mul(RotationAbout<Frame3Of<M>>(axis, angle), m);
  return m;
}
template <typename M> M &RotateXY(M &m, RealOf<M> angle_x, RealOf<M> angle_y) {
  // The order matters, as rotations about different axes do not commute. Each turn is skipped on
  // its own when its angle is zero.
  Rotate<TurnX>(m, angle_x);
  return Rotate<TurnY>(m, angle_y);
}

// In each case x = Cross(y, z), so the frames are pure rotations with determinant 1. A new case
// has to keep that relation, or it would mirror what it transforms.
template <typename M3> M3 DirFrame(Int dir) {
  using Row = RowOf<M3>;
  switch (dir) {
    case DIR_RIGHT: return M3(Row(0, 0, -1), Row(0, 1, 0), Row(1, 0, 0));
    case DIR_LEFT: return M3(Row(0, 0, 1), Row(0, 1, 0), Row(-1, 0, 0));
    case DIR_UP: return M3(Row(1, 0, 0), Row(0, 0, -1), Row(0, 1, 0));
    case DIR_DOWN: return M3(Row(1, 0, 0), Row(0, 0, 1), Row(0, -1, 0));
    case DIR_BACK: return M3(Row(-1, 0, 0), Row(0, 1, 0), Row(0, 0, -1));
    default: return M3(Row(1, 0, 0), Row(0, 1, 0), Row(0, 0, 1));
  }
}

template <typename M3> M3 Diagonal(const RowOf<M3> &d) {
  using Row = RowOf<M3>;
  return M3(Row(d.x, 0, 0), Row(0, d.y, 0), Row(0, 0, d.z));
}

// The turn of m from one direction toward the other by the fraction blend of the angle between
// them, when that is above EPS.
template <typename M> M &TurnToward(M &m, const RowOf<M> &from, const RowOf<M> &to, RealOf<M> blend) {
  // From +z to +x with blend 0.5 this is 45 degrees about +y. The threshold also keeps parallel
  // directions, which have no cross product to serve as an axis, from reaching CrossN; a negative
  // angle gives no turn either.
  RealOf<M> angle = AngleBetween(from, to) * blend;
  if (angle > RealOf<M>(EPS)) RotateAbout(m, CrossN(from, to), angle);
  return m;
}

// m = m*by about the point pos: pos is taken off m's position before and put back after.
template <typename M, typename By> M &TransformAround(M &m, const RowOf<M> &pos, const By &by) {
  const RowOf<M> pivot = pos;  // pos may be m's own position
  // With m at (3, 0, 0), pos (1, 0, 0) and a quarter turn about z, the offset (2, 0, 0) turns to
  // (0, 2, 0) and the position ends at (1, 2, 0). If by is affine, its own position is added while
  // the pivot is off.
  m.pos -= pivot;
  m.mul(by, m);
  m.pos += pivot;
  return m;
}

// A frame of the orientation of a 3x3 setter and a position.
template <typename M> M &SetFrame(M &m, const Frame3Of<M> &axes, const RowOf<M> &pos) {
  // The new frame is complete before m is written, so axes and pos may refer to parts of m.
  m = M(axes.x, axes.y, axes.z, pos);
  return m;
}
}  // namespace

// The rotation is returned by value before the assignment, so axis may be one of this matrix's own
// rows.
template <typename M3> M3 &Frame3Rotations<M3>::setRotate(const Row &axis, Real angle) { return self() = RotationAbout<M3>(axis, angle); }
template <typename M3> M3 &Frame3Rotations<M3>::setRotateX(Real angle) { return self() = Rotation<TurnX, M3>(angle); }
template <typename M3> M3 &Frame3Rotations<M3>::setRotateY(Real angle) { return self() = Rotation<TurnY, M3>(angle); }
template <typename M3> M3 &Frame3Rotations<M3>::setRotateZ(Real angle) { return self() = Rotation<TurnZ, M3>(angle); }
template <typename M3> M3 &Frame3Rotations<M3>::setRotateXY(Real angle_x, Real angle_y) {
  Real sx, cx, sy, cy;
  SinCos(sx, cx, angle_x);
  SinCos(sy, cy, angle_y);
  // The x rotation's rows, each put through the y turn: (0, cx, sx) becomes (sx*sy, cx, sx*cy).
  // Writing the product out saves a matrix multiplication.
  return self() = M3(Row(cy, 0, -sy), Row(sy * sx, cx, cy * sx), Row(sy * cx, -sx, cy * cx));
}

template <typename M3> M3 &Frame3Rotations<M3>::setDir(const Row &dir) {
  Row up = PerpN(dir);
  // The operand order up, dir keeps x = Cross(y, z); swapping it would mirror the frame. dir is
  // stored with the length it has, so an orthonormal result needs a unit vector.
  return self() = M3(Cross(up, dir), up, dir);
}
template <typename M3> M3 &Frame3Rotations<M3>::setUp(const Row &up) {
  Row dir = PerpN(up);
  return self() = M3(Cross(up, dir), up, dir);
}
template <typename M3> M3 &Frame3Rotations<M3>::setRight(const Row &right) {
  Row up = PerpN(right);
  // Here z is the derived axis, and Cross(x, y) gives the same handedness as the other setters.
  return self() = M3(right, up, Cross(right, up));
}
// Nothing is normalised or made perpendicular: dir and up must already be perpendicular unit
// vectors for a pure rotation. For example, dir (0, 0, 1) with up (0, 1, 0) gives the identity.
template <typename M3> M3 &Frame3Rotations<M3>::setDirUp(const Row &dir, const Row &up) { return self() = M3(Cross(up, dir), up, dir); }
template <typename M3> M3 &Frame3Rotations<M3>::setDirUpRight(const Row &dir, const Row &up, const Row &right) {
  // The parameters come in the order z, y, x, the reverse of the constructor's rows.
  return self() = M3(right, up, dir);
}
template <typename M3> M3 &Frame3Rotations<M3>::setDir(Int dir) { return self() = DirFrame<M3>(dir); }

template <typename M3> M3 &Frame3Rotations<M3>::setScale(Real scale) { return self() = Diagonal<M3>(Row(scale, scale, scale)); }
template <typename M3> M3 &Frame3Rotations<M3>::setScale(const Row &scale) { return self() = Diagonal<M3>(scale); }

template <typename M3> M3 &Frame3Rotations<M3>::setRotation(const Row &dir_from, const Row &dir_to, Real blend, Real roll) {
  // Copied because the arguments may be rows of this matrix, which the roll or the identity
  // overwrites before the turn reads them.
  const Row from = dir_from, to = dir_to;
  // A roll about from leaves from itself in place, so the turn toward to still starts at the right
  // direction.
  if (roll != 0)
    setRotate(from, roll);
  else
    self().identity();
  return TurnToward(self(), from, to, blend);
}

template <typename M3> M3 &Frame3Rotations<M3>::rotate(const Row &axis, Real angle) { return RotateAbout(self(), axis, angle); }
template <typename M3> M3 &Frame3Rotations<M3>::rotateX(Real angle) { return Rotate<TurnX>(self(), angle); }
template <typename M3> M3 &Frame3Rotations<M3>::rotateY(Real angle) { return Rotate<TurnY>(self(), angle); }
template <typename M3> M3 &Frame3Rotations<M3>::rotateZ(Real angle) { return Rotate<TurnZ>(self(), angle); }
template <typename M3> M3 &Frame3Rotations<M3>::rotateXY(Real angle_x, Real angle_y) { return RotateXY(self(), angle_x, angle_y); }

// The 3x3 setter fills a temporary frame, so axis may refer to a row of this matrix.
template <typename M> M &FrameRotations<M>::setRotate(const Row &axis, Real angle) {
  return SetFrame(self(), Frame3().setRotate(axis, angle), Row(0, 0, 0));
}
template <typename M> M &FrameRotations<M>::setRotateX(Real angle) { return SetFrame(self(), Frame3().setRotateX(angle), Row(0, 0, 0)); }
template <typename M> M &FrameRotations<M>::setRotateY(Real angle) { return SetFrame(self(), Frame3().setRotateY(angle), Row(0, 0, 0)); }
template <typename M> M &FrameRotations<M>::setRotateZ(Real angle) { return SetFrame(self(), Frame3().setRotateZ(angle), Row(0, 0, 0)); }
template <typename M> M &FrameRotations<M>::setRotateXY(Real angle_x, Real angle_y) {
  return SetFrame(self(), Frame3().setRotateXY(angle_x, angle_y), Row(0, 0, 0));
}

template <typename M> M &FrameRotations<M>::setPosDir(const Row &pos, const Row &dir) { return SetFrame(self(), Frame3().setDir(dir), pos); }
template <typename M> M &FrameRotations<M>::setPosDir(const Row &pos, const Row &dir, const Row &up) {
  return SetFrame(self(), Frame3().setDirUp(dir, up), pos);
}
template <typename M> M &FrameRotations<M>::setPosUp(const Row &pos, const Row &up) { return SetFrame(self(), Frame3().setUp(up), pos); }
template <typename M> M &FrameRotations<M>::setPosRight(const Row &pos, const Row &right) {
  return SetFrame(self(), Frame3().setRight(right), pos);
}
template <typename M> M &FrameRotations<M>::setPosDirUpRight(const Row &pos, const Row &dir, const Row &up, const Row &right) {
  return SetFrame(self(), Frame3(right, up, dir), pos);
}
template <typename M> M &FrameRotations<M>::setPosDir(const Row &pos, Int dir) { return SetFrame(self(), DirFrame<Frame3>(dir), pos); }
template <typename M> M &FrameRotations<M>::setPos(const Row &pos) { return SetFrame(self(), Frame3().identity(), pos); }
template <typename M> M &FrameRotations<M>::setPos(const Row2 &pos) { return setPos(Row(pos.x, pos.y, 0)); }

template <typename M> M &FrameRotations<M>::setScale(Real scale) { return setScalePos(scale, Row(0, 0, 0)); }
template <typename M> M &FrameRotations<M>::setScale(const Row &scale) { return setScalePos(scale, Row(0, 0, 0)); }
template <typename M> M &FrameRotations<M>::setScalePos(const Row &scale, const Row &pos) {
  return SetFrame(self(), Diagonal<Frame3>(scale), pos);
}
template <typename M> M &FrameRotations<M>::setScalePos(Real scale, const Row &pos) { return setScalePos(Row(scale, scale, scale), pos); }
// (v + pos)*scale = v*scale + pos*scale, so the stored position is already scaled. With pos (1, 0,
// 0) and scale 2, the point (3, 0, 0) goes to (8, 0, 0).
template <typename M> M &FrameRotations<M>::setPosScale(const Row &pos, const Row &scale) { return setScalePos(scale, pos * scale); }
template <typename M> M &FrameRotations<M>::setPosScale(const Row &pos, Real scale) { return setScalePos(scale, pos * scale); }

template <typename M> M &FrameRotations<M>::setRotation(const Row &pos, const Row &dir_from, const Row &dir_to, Real blend, Real roll) {
  const Row pivot = pos, from = dir_from, to = dir_to;
  // Starting as a translation by -pivot makes the following turns act on offsets from the pivot.
  // The pivot itself becomes zero, stays zero under them, and returns to its place when pivot is
  // added.
  SetFrame(self(), Frame3().identity(), -pivot);
  if (roll != 0) rotate(from, roll);
  TurnToward(self(), from, to, blend);
  self().pos += pivot;
  return self();
}

// These hide the 3x3 modifiers of the same names, which work on the base frame alone and would
// leave the position unturned.
template <typename M> M &FrameRotations<M>::rotate(const Row &axis, Real angle) { return RotateAbout(self(), axis, angle); }
template <typename M> M &FrameRotations<M>::rotateX(Real angle) { return Rotate<TurnX>(self(), angle); }
template <typename M> M &FrameRotations<M>::rotateY(Real angle) { return Rotate<TurnY>(self(), angle); }
template <typename M> M &FrameRotations<M>::rotateZ(Real angle) { return Rotate<TurnZ>(self(), angle); }
template <typename M> M &FrameRotations<M>::rotateXY(Real angle_x, Real angle_y) { return RotateXY(self(), angle_x, angle_y); }

template <typename M> M &FrameRotations<M>::anchor(const Row &anchor) {
  // The previous position is discarded. With axes of scale 2 and anchor (3, 0, 0), pos becomes
  // (-3, 0, 0), and 3*2 - 3 = 3 maps the anchor onto itself.
  self().pos = anchor - anchor * static_cast<const Frame3 &>(self());
  return self();
}
template <typename M> M &FrameRotations<M>::setTransformAtPos(const Row &pos, const Frame3 &m) {
  // Expands (v - pos)*m + pos into one frame. For pos (1, 0, 0) and a quarter turn about z the
  // position is (1, -1, 0), and (2, 0, 0) maps to (1, 1, 0).
  return SetFrame(self(), m, pos - pos * m);
}
template <typename M> M &FrameRotations<M>::setTransformAtPos(const Row &pos, const M &m) {
  // The cast keeps m.pos out of the product; otherwise it would be subtracted there and cancel the
  // m.pos added at the end.
  return SetFrame(self(), m, pos - pos * static_cast<const Frame3 &>(m) + m.pos);
}
// Unlike setTransformAtPos, this keeps the current frame and applies m after it.
template <typename M> M &FrameRotations<M>::transformAtPos(const Row &pos, const Frame3 &m) { return TransformAround(self(), pos, m); }
template <typename M> M &FrameRotations<M>::transformAtPos(const Row &pos, const M &m) { return TransformAround(self(), pos, m); }

// The float-only members that map boxes are defined and instantiated with the boxes
// (geometry/BoxFrames.cpp): an explicit instantiation covers only the members defined before it.
template struct Frame3Rotations<MatrixD3>;
template struct FrameRotations<MatrixD>;
template struct Frame3Rotations<Matrix3>;
template struct FrameRotations<Matrix>;
}  // namespace XN
