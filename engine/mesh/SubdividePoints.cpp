// SubdividePoints: midpoints first, then the source points from the last down, each inner one
// the mid of itself and the mid of its two new neighbours.
#include "mesh/SubdividePoints.h"

namespace XN {
namespace {
void Mid(Vec &out, const Vec &a, const Vec &b) { out = (a + b) * 0.5f; }
void Mid(MeshVertex &out, const MeshVertex &a, const MeshVertex &b) { out.avg(a, b); }

template <typename T> void Subdivide(Memp<T> src, Memp<T> dest) {
  const Int n = src.elms();
  dest.setNum(n > 0 ? 2 * n - 1 : 0);
  for (Int i = n - 2; i >= 0; i--) Mid(*dest[2 * i + 1], *src[i], *src[i + 1]);
  for (Int i = n - 1; i >= 0; i--) {
    T &d = *dest[2 * i];
    if (i == 0 || i == n - 1) {
      d = *src[i];
    } else {
      Mid(d, *dest[2 * i - 1], *dest[2 * i + 1]);  // formed in place first, as the record form needs
      Mid(d, *src[i], d);
    }
  }
}
}  // namespace

void SubdividePoints(Memp<Vec> src, Memp<Vec> dest) { Subdivide(src, dest); }
void SubdividePoints(Memp<MeshVertex> src, Memp<MeshVertex> dest) { Subdivide(src, dest); }
}  // namespace XN
