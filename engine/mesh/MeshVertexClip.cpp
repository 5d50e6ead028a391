// The clipping of polygons of whole mesh vertices: the walks of geometry/PolyClipWalk.h with the
// vertex blend at each crossing.
#include "geometry/PolyClipWalk.h"
#include "mesh/MeshVertex.h"

namespace XN {
namespace {
void CrossVertex(MeshVertex &out, const MeshVertex &a, const MeshVertex &b, Flt t) { out.lerp(a, b, t); }
}  // namespace

void ClipPoly(const Memp<MeshVertex> &poly, const Plane &plane, Memp<MeshVertex> output) { ClipPolyWalk(poly, plane, output, CrossVertex); }
void SplitPoly(const Memp<MeshVertex> &poly, const Plane &plane, Memp<MeshVertex> front, Memp<MeshVertex> back) {
  SplitPolyWalk(poly, plane, front, back, CrossVertex);
}
}  // namespace XN
