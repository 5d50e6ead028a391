#pragma once
// Scaling, axis lengths, mirroring, plane mapping and axis drawing of the frames, written once
// for float and double precision: Matrix3 and MatrixD3 take them from Frame3Shaping, Matrix and
// MatrixD from FrameShaping. Every modifier returns the matrix.
//
// Scaling "in world space" changes the product v*m: after m.scale(s), v*m is the old v*m scaled
// component-wise by s. scaleAxes scales in the frame's own space instead: v*m' = (v scaled)*m.
// An affine frame's position takes part wherever the world-space result has to move with it.
//
// The plane forms map between 3-D points and 2-D coordinates in the plane spanned by the x and
// y axes (through pos for an affine frame): a point's coordinates are its dot products with the
// axes, divided by their squared lengths unless the caller says the axes are unit length.
//
// Beside them, the level-of-detail distance measure of a placed object.
#include <concepts>
#include <type_traits>

#include "base/Types.h"
#include "math/Edge.h"
#include "math/MatrixProducts.h"
#include "math/MatrixRotations.h"
#include "math/Plane.h"

namespace XN {
struct Color;
struct Vec;
struct Matrix;

// The segment and plane types of a frame type's precision.
template <typename M> using FrameEdge = std::conditional_t<std::same_as<typename FrameTypes<M>::Real, Flt>, Edge, EdgeD>;
template <typename M> using FrameEdge2 = std::conditional_t<std::same_as<typename FrameTypes<M>::Real, Flt>, Edge2, EdgeD2>;
template <typename M> using FramePlane = std::conditional_t<std::same_as<typename FrameTypes<M>::Real, Flt>, Plane, PlaneD>;

template <typename M3> struct Frame3Shaping {
 protected:
  using Real = typename FrameTypes<M3>::Real;
  using Row = typename FrameTypes<M3>::Row;
  using Row2 = typename FrameTypes<M3>::Row2;

 public:
  // Component c of every axis times s's component c (world-space scaling).
  M3 &scale(const Row &s);
  M3 &scale(Real s);  // every element
  // Component c of every axis divided by s's component c; the scalar form multiplies every
  // element by 1/s.
  M3 &operator/=(const Row &s);
  M3 &operator/=(Real s);
  // x *= s.x, y *= s.y, z *= s.z (scaling in the frame's own space).
  M3 &scaleAxes(const Row &s);
  // Scales v*m by scale along the unit direction dir: each axis r += dir*(Dot(r, dir)*(scale - 1)).
  M3 &scaleAlong(const Row &dir, Real scale);
  // Scales v*m by scale within the plane perpendicular to the unit normal, keeping lengths
  // along the normal: every element times scale, then (unless scale is 0, which leaves the
  // zero matrix) each axis r += normal*(Dot(r, normal)*(1/scale - 1)).
  M3 &scalePlane(const Row &normal, Real scale);

  // The axis lengths; their mean, (z + (y + x)) times the type's nearest value to 1/3; the
  // largest of them (compared squared, the root taken once).
  Row getScale() const;
  Real avgScale() const;
  Real maxScale() const;
  // Each axis normalised in the order x, y, z; as soon as one of them has length 0 the matrix
  // becomes the identity.
  M3 &normalize();
  // Each axis set to its length in the order x, y, z; as soon as one of them has length 0 the
  // matrix becomes the diagonal of the lengths.
  M3 &setAxisLengths(const Row &lengths);
  M3 &setAxisLengths(Real length);

  // Each axis reflected through the plane through the origin with the unit normal.
  M3 &mirror(const Row &normal);
  // Component x (y, z) of every axis negated: v*m mirrored through the plane x = 0 (y, z = 0).
  M3 &mirrorX();
  M3 &mirrorY();
  M3 &mirrorZ();
  // Components y and z of every axis exchanged.
  M3 &swapYZ();

  // (Dot(v, x), Dot(v, y)), each divided by its axis' squared length unless normalized.
  Row2 convert(const Row &v, Bool normalized) const;
  Row convert(const Row2 &v) const;  // x*v.x + y*v.y
  FrameEdge2<M3> convert(const FrameEdge<M3> &e, Bool normalized) const;
  FrameEdge<M3> convert(const FrameEdge2<M3> &e) const;

  // Debug drawing of the three axes from pos to pos + axis, each in its colour: as arrows whose
  // heads are a tenth of the axis long and wide, or as coloured 3-D lines flushed at the end.
  // Double frames compute the end points in Dbl and draw them in Flt.
  void draw(const Row &pos, const Color &x_color, const Color &y_color, const Color &z_color, Bool arrow) const;

 private:
  M3 &self() { return static_cast<M3 &>(*this); }
  const M3 &self() const { return static_cast<const M3 &>(*this); }
};

// The affine forms: the position takes part like a fourth axis in the world-space operations,
// and the plane forms measure from it.
template <typename M> struct FrameShaping : FrameRotations<M> {
 protected:
  using Real = typename FrameTypes<M>::Real;
  using Row = typename FrameTypes<M>::Row;
  using Row2 = typename FrameTypes<M>::Row2;
  using Frame3 = typename FrameTypes<M>::Frame3;

 public:
  using FrameRotations<M>::FrameRotations;
  FrameShaping() = default;

  M &scale(const Row &s);
  M &scale(Real s);
  M &operator/=(const Row &s);
  M &operator/=(Real s);
  // The axes as the 3x3 form, then for each axis i whose factor is not 1, with d that (scaled)
  // axis normalised: pos += d*(Dot(pos, d)*(s_i - 1)).
  M &scaleAxes(const Row &s);
  M &scaleAlong(const Row &dir, Real scale);
  M &scalePlane(const Row &normal, Real scale);

  // The axes reflected by the plane's normal and the position through the plane.
  M &mirror(const FramePlane<M> &plane);
  M &mirrorX();
  M &mirrorY();
  M &mirrorZ();
  M &swapYZ();

  Row2 convert(const Row &v, Bool normalized) const;  // the 3x3 form of v - pos
  Row convert(const Row2 &v) const;                   // pos + x*v.x + y*v.y
  FrameEdge2<M> convert(const FrameEdge<M> &e, Bool normalized) const;
  FrameEdge<M> convert(const FrameEdge2<M> &e) const;

 private:
  M &self() { return static_cast<M &>(*this); }
  const M &self() const { return static_cast<const M &>(*this); }
  Frame3 &axes() { return self(); }
  const Frame3 &axes() const { return self(); }
};
}  // namespace XN
