/*
 * Transforms and scales a torus, with one template serving both matrix types.
 */
#include "geometry/Torus.h"

#include "geometry/AxialOps.h"

namespace XN {
namespace {
template <typename M> Torus &TransformTorus(Torus &t, const M &m) {
  TransformAxis(t.pos, t.up, m);
  // The cast reads the axes alone. A torus cannot stretch unevenly, so axis lengths 1, 2 and 3
  // triple both radii.
  Flt scale = static_cast<const Matrix3 &>(m).maxScale();
  t.R *= scale;
  t.r *= scale;
  return t;
}
}  // namespace

Torus &Torus::operator*=(const Matrix3 &m) { return TransformTorus(*this, m); }
Torus &Torus::operator*=(const Matrix &m) { return TransformTorus(*this, m); }
Torus &Torus::operator*=(Flt f) {
  R *= f;
  r *= f;
  pos *= f;
  return *this;
}
Torus &Torus::operator/=(Flt f) { return *this *= 1 / f; }
Torus operator*(Torus t, const Matrix3 &m) { return t *= m; }
Torus operator*(Torus t, const Matrix &m) { return t *= m; }
}  // namespace XN
