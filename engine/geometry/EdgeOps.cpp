#include "geometry/EdgeOps.h"

#include "math/Matrix.h"

namespace XN {
Edge &Edge::div(const Matrix3 &m, Bool normalized) {
  p[0].div(m, true);
  p[1].div(m, true);
  if (!normalized) {
    // One reciprocal per axis, multiplied into both ends.
    Vec inverse(1 / Dot(m.x, m.x), 1 / Dot(m.y, m.y), 1 / Dot(m.z, m.z));
    p[0] *= inverse;
    p[1] *= inverse;
  }
  return *this;
}
Edge &Edge::div(const Matrix &m, Bool normalized) {
  p[0] -= m.pos;
  p[1] -= m.pos;
  return div(static_cast<const Matrix3 &>(m), normalized);
}
}  // namespace XN
