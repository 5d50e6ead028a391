#pragma once
// Axis-aligned boxes of two corners, min then max: Box (Flt), BoxD (Dbl) and BoxI (an inclusive
// range of integer cells). A box is normally ordered (min <= max on every axis), but nothing
// enforces it: every operation takes the fields as they stand, and some (intersection, scaling by
// a negative number) leave min above max. The zero box has all six components 0; every
// construction with nothing to bound gives it. Plain values that own nothing; any thread.
//
// Corner i (0 to 7) takes max.x when bit 0 of i is set, max.y for bit 1, max.z for bit 2, else
// the min component: corner 0 is min, corner 7 max.
//
// The oriented box OBox is a Box in the local space of a Matrix: a local point p lies at
// p*matrix in the world. Its matrix axes are normally orthonormal, its scale living in the box.
//
// Arithmetic of boxes is in geometry/BoxMath.h, point and overlap tests in geometry/BoxCuts.h.
// Drawing (BoxDraw.cpp of the graphics folder, main thread only, through VtxInd): six quads, faces
// outward, or the twelve edges as lines. The bounds of the round shapes, pyramids, circles and
// rectangles are in geometry/ShapeBounds.cpp. The bounds of meshes (mesh/MeshBounds.cpp) and skeletons
// (animation/SkeletonBounds.cpp) are defined with those types.
#include "math/Matrix.h"
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Color;
struct BoxD;
struct BoxI;
struct Edge;
struct EdgeD;
struct Tri;
struct TriD;
struct Quad;
struct QuadD;
struct OBox;
struct Ball;
struct Capsule;
struct Tube;
struct Cone;
struct Torus;
struct Pyramid;
struct Circle;
struct Rect;
struct MeshBase;
struct MeshPart;
struct Skeleton;
struct Shape;
class Str;

// Growth and intersection, the same for the three box types.
template <typename B, typename V> struct BoxOps {
  using Comp = VecComp<V>;

  // Per axis the smaller min and the larger max.
  B &include(const B &b) {
    return eachAxis(b, [](Comp &min, Comp &max, Comp b_min, Comp b_max) {
      if (b_min < min) min = b_min;
      if (b_max > max) max = b_max;
    });
  }
  // Per axis a coordinate below min lowers min, otherwise one above max raises max.
  B &include(const V &p) { return eachAxis(B(p, p), [](Comp &min, Comp &max, Comp c, Comp) { Grow(min, max, c); }); }
  B &includeX(Comp x) {
    Grow(self().min.x, self().max.x, x);
    return self();
  }
  B &includeY(Comp y) {
    Grow(self().min.y, self().max.y, y);
    return self();
  }
  B &includeZ(Comp z) {
    Grow(self().min.z, self().max.z, z);
    return self();
  }
  // min -= e, max += e on every axis (per component for the vector form) or on one.
  B &extend(Comp e) { return extend(V(e, e, e)); }
  B &extend(const V &e) {
    self().min -= e;
    self().max += e;
    return self();
  }
  B &extendX(Comp e) { return extend(V(e, 0, 0)); }
  B &extendY(Comp e) { return extend(V(0, e, 0)); }
  B &extendZ(Comp e) { return extend(V(0, 0, e)); }
  // The intersection: per axis the larger min and the smaller max (disjoint boxes give min > max).
  B &operator&=(const B &b) {
    return eachAxis(b, [](Comp &min, Comp &max, Comp b_min, Comp b_max) {
      if (b_min > min) min = b_min;
      if (b_max < max) max = b_max;
    });
  }

 private:
  // f(min, max, b_min, b_max) on each axis in the order x, y, z.
  template <typename F> B &eachAxis(const B &b, F f) {
    B &a = self();
    f(a.min.x, a.max.x, b.min.x, b.max.x);
    f(a.min.y, a.max.y, b.min.y, b.max.y);
    f(a.min.z, a.max.z, b.min.z, b.max.z);
    return a;
  }
  static void Grow(Comp &min, Comp &max, Comp c) {
    if (c < min)
      min = c;
    else if (c > max)
      max = c;
  }
  B &self() { return static_cast<B &>(*this); }
};

struct Box : BoxOps<Box, Vec> {
  Vec min, max;

  Box() = default;
  constexpr Box(const Vec &min, const Vec &max) : min(min), max(max) {}

  // Each form overwrites the whole box with the bounds of its source.
  Box &from(const Vec &a, const Vec &b);
  Bool from(const Vec *point, Int points);  // false and the zero box without points (or null)
  Box &from(const Edge &edge);
  Box &from(const Tri &tri);
  Box &from(const Quad &quad);
  Box &from(const OBox &obox);  // exact: the bounds of its eight world corners
  Box &from(const Ball &ball);  // pos - r to pos + r
  // The bounds of the inner segment's ends grown by r on every axis (with h < 2r the ends swap
  // sides and still widen the box).
  Box &from(const Capsule &capsule);
  // The bounds of the two end discs: the end centres widened by r*sqrt(1 - up_k^2) per axis.
  Box &from(const Tube &tube);
  // The lower disc at pos, then the upper disc at pos + up*h where it reaches further.
  Box &from(const Cone &cone);
  // pos widened by R*sqrt(1 - up_k^2) + r per axis.
  Box &from(const Torus &torus);
  Box &from(const Pyramid &pyramid);  // its apex and four base corners
  Box &from(const Circle &circle);    // (pos - r, 0) to (pos + r, 0)
  Box &from(const Rect &rect);        // (min, 0) to (max, 0)
  Box &from(const BoxD &box);   // converted to Flt
  Box &from(const BoxI &box);
  Box &from(const MeshBase &mesh);  // the vertex positions; the zero box without vertices
  Box &from(const MeshPart &part);  // the part's own getBox
  Box &from(const Skeleton &skel);  // the bone positions; the zero box without bones
  Box &from(const Shape &shape);    // the member's bounds; the zero box for a plane and none

  // The eight corners in the corner numbering.
  void toCorners(Vec (&corners)[8]) const;
  Flt area() const;  // 2*(dx*dy + dy*dz + dz*dx)
  // The text form, each number with three decimals (see geometry/Shape.h): "Min: " min ", Max: " max.
  Str asText() const;
  // The bounds of the eight corners transformed (a turned box grows; turning it back does not
  // shrink it again).
  Box &operator*=(const Matrix3 &m);
  Box &operator*=(const Matrix &m);

  void draw(const Color &color, Bool fill) const;
};

struct BoxD : BoxOps<BoxD, VecD> {
  VecD min, max;

  BoxD() = default;
  constexpr BoxD(const VecD &min, const VecD &max) : min(min), max(max) {}

  BoxD &from(const Box &box);  // widened
  BoxD &from(const VecD &a, const VecD &b);
  Bool from(const VecD *point, Int points);
  BoxD &from(const EdgeD &edge);
  BoxD &from(const TriD &tri);
  BoxD &from(const QuadD &quad);
};

struct BoxI : BoxOps<BoxI, VecI> {  // an inclusive range of integer cells
  VecI min, max;

  BoxI() = default;
  constexpr BoxI(const VecI &min, const VecI &max) : min(min), max(max) {}
};

struct OBox {
  Box box;
  Matrix matrix;

  // The torus's local bounds, (-(R + r), -r, -(R + r)) to (R + r, r, R + r), in the frame of
  // Matrix::setPosUp(pos, up): y along up, the ring in local x and z.
  OBox &from(const Torus &torus);
  // The matrix multiplied (Matrix::mul) or divided (Matrix::div, normalized meaning the divisor's
  // axes are orthonormal) by m; then, unless normalized, each axis is normalised and its old
  // length moves into the box's extent on that axis.
  OBox &mul(const Matrix3 &m, Bool normalized);
  OBox &mul(const Matrix &m, Bool normalized);
  OBox &div(const Matrix3 &m, Bool normalized);
  OBox &div(const Matrix &m, Bool normalized);
  // Scaling in the world: each local extent by the length of its axis scaled per component (or
  // divided), the position per component; the axes stay.
  OBox &operator*=(const Vec &scale);
  OBox &operator/=(const Vec &scale);
  OBox &operator*=(Flt scale);  // box and position; the axes stay
  OBox &operator/=(Flt scale);  // times 1/scale
  OBox &extend(Flt e);          // the local box grown on all sides
  // Mirrored in the world plane x = 0 (y = 0, z = 0); the axes stay right-handed and mirroring
  // twice restores the box.
  OBox &mirrorX();
  OBox &mirrorY();
  OBox &mirrorZ();

  Vec center() const;  // the local box's centre in the world
  Str asText() const;  // the local box's text only: the matrix is not written
  void toCorners(Vec (&corners)[8]) const;  // in the world, in the corner numbering
  void draw(const Color &color, Bool fill) const;
};

static_assert(RawValueLayout<Box, 24>);
static_assert(RawValueLayout<BoxD, 48>);
static_assert(RawValueLayout<BoxI, 24>);
static_assert(RawValueLayout<OBox, 72>);
}  // namespace XN
