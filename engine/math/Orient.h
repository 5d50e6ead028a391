#pragma once
// Orientation records: dir is the forward unit vector and perp the up unit vector, perpendicular
// to it; the right axis is not stored (it is Cross(perp, dir)). As a Matrix3 an orientation is
// x = Cross(perp, dir), y = perp, z = dir. OrientP adds a position. The identity is dir (0, 0, 1),
// perp (0, 1, 0). Plain values that own nothing; any thread.
//
// The accumulation operations (scaling by a number, adding, zero) blend weighted orientations
// and leave the vectors neither unit nor perpendicular; fix restores that. Comparisons are
// exact, component by component (a NaN is never equal). Relative orientations and rotation
// deltas are in geometry/OrientRelative.h.
//
// The text form (file/OrientText.cpp) appends the nodes "Dir", "Perp" (and for OrientP "Pos"), each
// the vector's text with precision -6. Drawing (OrientDraw.cpp of the graphics folder, main thread
// only): five 3-D lines, a thin triangle of height size along perp and an arrow head 0.3 size along
// dir.
#include "base/Variant.h"
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/VecGeometry.h"

namespace XN {
struct Color;
struct Matrix3;
struct Matrix;
struct Quaternion;
struct TextNode;
template <typename T> class Memp;

struct Orient {
  Vec dir, perp;

  Orient() = default;
  constexpr Orient(const Vec &dir, const Vec &perp) : dir(dir), perp(perp) {}
  explicit Orient(const Matrix3 &m);     // dir = m.z, perp = m.y, nothing normalised
  explicit Orient(const Vec &dir);       // dir as given (its length kept), perp = PerpN(dir)
  explicit Orient(const Quaternion &q);  // the z and y axes of q's rotation, each normalised

  Orient &identity();
  Orient &zero();    // every component 0, the start of a weighted sum
  Orient &negate();  // dir and perp negated

  // The small members are defined here: animation sampling and posing run them for every bone
  // of every frame.
  Orient &operator*=(Flt scale) {  // every component
    dir *= scale;
    perp *= scale;
    return *this;
  }
  Orient &operator+=(const Orient &o) {
    dir += o.dir;
    perp += o.perp;
    return *this;
  }
  // Both vectors scaled per component, then dir normalised; fixPerp follows unless dir became
  // zero (then perp stays scaled and unnormalised).
  Orient &operator*=(const Vec &scale);

  // Both vectors times the matrix, then normalised unless normalized says the matrix keeps them
  // unit (defined in Matrix.h, after Matrix3).
  inline Orient &mul(const Matrix3 &m, Bool normalized);
  // Both vectors through Vec::div (the exact inverse of a matrix of orthogonal axes), then
  // normalised.
  Orient &div(const Matrix3 &m);
  // dest = the transpose of this orientation's matrix (its inverse when orthonormal; defined in
  // Matrix.h).
  inline Matrix3 &inverse(Matrix3 &dest) const;

  // Normalises dir and makes perp a unit vector perpendicular to it (fixPerp). False, with perp
  // untouched, when dir has length 0.
  Bool fix() {
    if (dir.normalize() == 0) return false;
    fixPerp();
    return true;
  }
  // perp without its part along dir (taken as unit), normalised; PerpN(dir) when nothing was
  // left (in the editor program, when 0.000035 or less was left).
  Orient &fixPerp() {
    perp -= dir * Dot(perp, dir);
    Flt left = perp.normalize();
    if (left == 0 || (EditorBuild() && left <= 0.000035f)) perp = PerpN(dir);
    return *this;
  }

  // Turns of dir and perp together about the right axis (X), of dir about perp (Y) and of perp
  // about dir (Z), by the angle in radians; an angle of +0 or -0 changes nothing.
  Orient &rotateX(Flt angle);
  Orient &rotateY(Flt angle);
  Orient &rotateZ(Flt angle);
  // The x (y, z) components of both vectors negated.
  Orient &mirrorX();
  Orient &mirrorY();
  Orient &mirrorZ();
  Orient &changeHandedness();  // Vec::changeHandedness of both vectors

  void save(Memp<TextNode> nodes) const;
};

struct OrientP : Orient {
  Vec pos;

  OrientP() = default;
  constexpr OrientP(const Vec &dir, const Vec &perp, const Vec &pos) : Orient(dir, perp), pos(pos) {}
  explicit OrientP(const Matrix3 &m);     // pos (0, 0, 0)
  explicit OrientP(const Matrix &m);      // the orientation of the axes and the matrix position
  explicit OrientP(const Orient &o);      // pos (0, 0, 0)
  explicit OrientP(const Quaternion &q);  // pos (0, 0, 0)
  OrientP(const Vec &pos, const Vec &dir);  // perp = PerpN(dir)

  OrientP &identity();  // also pos (0, 0, 0)
  OrientP &zero();

  OrientP &operator*=(Flt scale);  // all nine components
  OrientP &operator+=(const OrientP &o);
  OrientP &operator*=(const Vec &scale);  // as Orient's, and pos scaled per component

  // As Orient's; pos is multiplied too (by the whole Matrix, position included) and never
  // normalised.
  OrientP &mul(const Matrix3 &m, Bool normalized);
  OrientP &mul(const Matrix &m, Bool normalized);
  // As Orient's; pos goes through Vec::div with the same matrix (a Matrix's position subtracted
  // first).
  OrientP &div(const Matrix3 &m);
  OrientP &div(const Matrix &m);

  OrientP &mirrorX();  // also pos
  OrientP &mirrorY();
  OrientP &mirrorZ();
  OrientP &changeHandedness();

  void save(Memp<TextNode> nodes) const;
  void draw(const Color &color, Flt size) const;
};

Bool operator==(const Orient &a, const Orient &b);
Bool operator==(const OrientP &a, const OrientP &b);
inline Bool operator!=(const Orient &a, const Orient &b) { return !(a == b); }
inline Bool operator!=(const OrientP &a, const OrientP &b) { return !(a == b); }

inline Orient operator*(Orient o, Flt scale) { return o *= scale; }
inline Orient operator*(Flt scale, Orient o) { return o *= scale; }
OrientP operator*(OrientP o, Flt scale);
OrientP operator*(Flt scale, OrientP o);
Orient operator*(Orient o, const Matrix3 &m);  // both vectors normalised
OrientP operator*(OrientP o, const Matrix3 &m);  // OrientP::mul with normalized false
OrientP operator*(OrientP o, const Matrix &m);

static_assert(RawValueLayout<Orient, 24>);
static_assert(RawValueLayout<OrientP, 36>);
}  // namespace XN
