#pragma once
// The ball (sphere): its radius r, then its centre pos. Nothing enforces r >= 0. BallD is the
// double-precision twin. Plain values that own nothing; any thread, except drawing (BallDraw.cpp of
// the graphics folder: main thread only, through VtxInd).
//
// Tests and distances are in geometry/BallCuts.h, where lines and segments meet the sphere in
// geometry/BallLine.h, the free arithmetic in geometry/BallMath.h. The ball of a mesh's vertex
// positions is defined with the mesh (mesh/MeshBounds.cpp).
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Box;
struct OBox;
struct Capsule;
struct Matrix3;
struct Matrix;
struct MeshBase;
struct Shape;
class Str;
struct Color;
struct VecI2;

struct Ball {
  Flt r;
  Vec pos;

  Ball() = default;
  constexpr Ball(Flt r, const Vec &pos) : r(r), pos(pos) {}

  Ball &from(const Box &box);    // the box's centre, half its diagonal
  Ball &from(const OBox &obox);  // the local box's centre in the world, half its local diagonal (the matrix's scale does not enter)
  Ball &from(const Capsule &capsule);  // its pos, half its whole height
  // The centre of the points' bounds and the largest distance from it to a point; false and the
  // zero ball (r 0 at the origin) without points or with a null pointer.
  Bool from(const Vec *point, Int points);
  Ball &from(const MeshBase &mesh);  // its vertex positions, as above
  // A box, oriented box or capsule shape as above, a ball shape copied; any other kind leaves
  // the ball as it was.
  Ball &from(const Shape &shape);
  // A quick ball of a box placed by m (for the view test of drawn meshes): the box centre
  // transformed, 0.75 of the diagonal times the length of m's x axis.
  Ball &from(const Box &box, const Matrix &m);

  // pos transformed (with the position for a Matrix), r times the largest scale of the axes.
  Ball &operator*=(const Matrix3 &m);
  Ball &operator*=(const Matrix &m);
  // The inverse: pos through Vec::div (normalized false), r divided by the largest axis scale.
  Ball &operator/=(const Matrix3 &m);
  Ball &operator/=(const Matrix &m);
  Ball &operator*=(Flt scale);  // r and pos
  Ball &operator/=(Flt scale);  // times the reciprocal

  // pos - dir*r: the surface point furthest along -dir (dir taken as a unit vector).
  Vec nearest(const Vec &dir) const { return pos - dir * r; }
  // The text form, each number with three decimals (see geometry/Shape.h): "Radius: " r ", Pos: " pos.
  Str asText() const;

  // A latitude and longitude grid, the y axis the pole axis: resolution.x segments around and
  // resolution.y rings from pole to pole (negative: 24; below 3: 3). Quads face outward; the
  // outline has the meridians and the rings above the lower pole.
  void draw(const Color &color, Bool fill, const VecI2 &resolution) const;
  // The zone between the latitudes from and to (radians) about the axis up, the same grid.
  void drawAngle(const Color &color, Flt from, Flt to, const Vec &up, Bool fill, const VecI2 &resolution) const;
  // A cube whose n by n face grids are pushed out to the sphere (negative: 12; below 1: 1).
  void drawCube(const Color &color, Bool fill, Int resolution) const;
};

struct BallD {
  Dbl r;
  VecD pos;
};

static_assert(RawValueLayout<Ball, 16>);
}  // namespace XN
