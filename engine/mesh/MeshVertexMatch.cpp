// VertexMatch: the component-by-component equality of two vertices.
#include "mesh/MeshVertexMatch.h"

#include <cmath>

namespace XN {
// material_overlap is kept apart from flag, so the shared-bit test works even when compare does
// not name the materials.
VertexMatch::VertexMatch(const MeshBase &mesh, UInt compare, Flt pos_eps, Flt nrm_cos, Bool flat, Bool material_overlap)
    : m(mesh),
      flag(compare & (VERTEX_ALL & ~(VERTEX_POSITION | VERTEX_DUPLICATE)) & mesh.flag()),
      pos_eps(pos_eps),
      nrm_cos(nrm_cos),
      flat(flat),
      overlap(material_overlap && mesh.material) {
  // The array pointers are taken once here, so a matcher must be built anew after the mesh's
  // arrays are reallocated.
  auto named = [this](auto *array, UInt bit) { return (flag & bit) ? array : nullptr; };
  normal_ = named(m.normal, VERTEX_NORMAL);
  tangent_ = named(m.tangent, VERTEX_TANGENT);
  binormal_ = named(m.binormal, VERTEX_BINORMAL);
  position2_ = named(m.position2, VERTEX_POSITION2);
  uv_[0] = named(m.uv0, VERTEX_UV0);
  uv_[1] = named(m.uv1, VERTEX_UV1);
  uv_[2] = named(m.uv2, VERTEX_UV2);
  size_ = named(m.size, VERTEX_SIZE);
  weights_ = named(m.weights, VERTEX_WEIGHTS);
  bones_ = named(m.bones, VERTEX_BONES);
  material_ = named(m.material, VERTEX_MATERIAL);
  color_ = named(m.color, VERTEX_COLOR);
  vertex_flag_ = named(m.vertexFlag, VERTEX_FLAG);
}

// Matching is not transitive: with pos_eps 1, x values 0 and 1 match, and 1 and 2, but not 0 and
// 2. A NaN coordinate that is compared never matches.
Bool VertexMatch::positionsMatch(Int a, Int b) const {
  const Vec &pa = m.position[a], &pb = m.position[b];
  return std::fabs(pa.x - pb.x) <= pos_eps && std::fabs(pa.y - pb.y) <= pos_eps && (flat || std::fabs(pa.z - pb.z) <= pos_eps);
}
}  // namespace XN
