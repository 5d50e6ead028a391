// VertexMatch: the component-by-component equality of two vertices.
#include "mesh/MeshVertexMatch.h"

#include <cmath>
#include <cstring>

namespace XN {
namespace {
constexpr Flt MatchValueEps = 3.5e-5f;

Bool MatchNear(Flt a, Flt b, Flt eps) { return std::fabs(a - b) <= eps; }
Bool MatchNear(const Vec &a, const Vec &b, Flt eps) { return MatchNear(a.x, b.x, eps) && MatchNear(a.y, b.y, eps) && MatchNear(a.z, b.z, eps); }
Bool MatchNear(const Vec2 &a, const Vec2 &b) { return MatchNear(a.x, b.x, MatchValueEps) && MatchNear(a.y, b.y, MatchValueEps); }
template <typename T> Bool MatchSame(const T *array, Int a, Int b) { return !array || std::memcmp(&array[a], &array[b], sizeof(T)) == 0; }
Bool MatchDirections(const Vec *array, Int a, Int b, Flt cos) { return !array || Dot(array[a], array[b]) >= cos; }
UInt MatchWord(const VecB4 &v) { return UInt(v.x) | UInt(v.y) << 8 | UInt(v.z) << 16 | UInt(v.w) << 24; }
}  // namespace

VertexMatch::VertexMatch(const MeshBase &mesh, UInt compare, Flt pos_eps, Flt nrm_cos, Bool flat, Bool material_overlap)
    : m(mesh),
      flag(compare & (VERTEX_ALL & ~(VERTEX_POSITION | VERTEX_DUPLICATE)) & mesh.flag()),
      pos_eps(pos_eps),
      nrm_cos(nrm_cos),
      flat(flat),
      overlap(material_overlap && mesh.material) {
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

Bool VertexMatch::positionsMatch(Int a, Int b) const {
  const Vec &pa = m.position[a], &pb = m.position[b];
  return MatchNear(pa.x, pb.x, pos_eps) && MatchNear(pa.y, pb.y, pos_eps) && (flat || MatchNear(pa.z, pb.z, pos_eps));
}

Bool VertexMatch::valuesMatch(Int a, Int b) const {
  if (!MatchDirections(normal_, a, b, nrm_cos) || !MatchDirections(tangent_, a, b, nrm_cos) || !MatchDirections(binormal_, a, b, nrm_cos)) return false;
  if (position2_ && !MatchNear(position2_[a], position2_[b], MatchValueEps)) return false;
  for (const Vec2 *u : uv_)
    if (u && !MatchNear(u[a], u[b])) return false;
  if (size_ && !MatchNear(size_[a], size_[b], MatchValueEps)) return false;
  if (!MatchSame(weights_, a, b) || !MatchSame(bones_, a, b) || !MatchSame(material_, a, b) || !MatchSame(color_, a, b) || !MatchSame(vertex_flag_, a, b))
    return false;
  return !overlap || (MatchWord(m.material[a]) & MatchWord(m.material[b])) != 0;
}
}  // namespace XN
