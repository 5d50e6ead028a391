// VertexMatch: the component-by-component equality of two vertices.
#include "mesh/MeshVertexMatch.h"

#include <cmath>
#include <utility>

#include "memory/Memory.h"

namespace XN {
namespace {
constexpr Flt MatchValueEps = 3.5e-5f;

Bool MatchNear(Flt a, Flt b, Flt eps) { return std::fabs(a - b) <= eps; }
Bool MatchNear(const Vec &a, const Vec &b, Flt eps) { return MatchNear(a.x, b.x, eps) && MatchNear(a.y, b.y, eps) && MatchNear(a.z, b.z, eps); }
Bool MatchNear(const Vec2 &a, const Vec2 &b) { return MatchNear(a.x, b.x, MatchValueEps) && MatchNear(a.y, b.y, MatchValueEps); }
template <typename T> Bool MatchSame(const T *array, Int a, Int b) { return !array || EqualMem(&array[a], &array[b], Int(sizeof(T))); }
Bool MatchDirections(const Vec *array, Int a, Int b, Flt cos) { return !array || Dot(array[a], array[b]) >= cos; }
UInt MatchWord(const VecB4 &v) { return UInt(v.x) | UInt(v.y) << 8 | UInt(v.z) << 16 | UInt(v.w) << 24; }
}  // namespace

Bool VertexMatch::operator()(Int a, Int b) const {
  const Vec &pa = m.position[a], &pb = m.position[b];
  if (!MatchNear(pa.x, pb.x, pos_eps) || !MatchNear(pa.y, pb.y, pos_eps)) return false;
  if (!flat && !MatchNear(pa.z, pb.z, pos_eps)) return false;
  auto named = [&](auto *array, UInt bit) { return (flag & bit) ? array : nullptr; };
  if (!MatchDirections(named(m.normal, VERTEX_NORMAL), a, b, nrm_cos)) return false;
  if (!MatchDirections(named(m.tangent, VERTEX_TANGENT), a, b, nrm_cos)) return false;
  if (!MatchDirections(named(m.binormal, VERTEX_BINORMAL), a, b, nrm_cos)) return false;
  if (const Vec *p2 = named(m.position2, VERTEX_POSITION2); p2 && !MatchNear(p2[a], p2[b], MatchValueEps)) return false;
  for (auto [uv, bit] : {std::pair{m.uv0, VERTEX_UV0}, std::pair{m.uv1, VERTEX_UV1}, std::pair{m.uv2, VERTEX_UV2}})
    if (const Vec2 *u = named(uv, bit); u && !MatchNear(u[a], u[b])) return false;
  if (const Flt *s = named(m.size, VERTEX_SIZE); s && !MatchNear(s[a], s[b], MatchValueEps)) return false;
  if (!MatchSame(named(m.weights, VERTEX_WEIGHTS), a, b) || !MatchSame(named(m.bones, VERTEX_BONES), a, b) ||
      !MatchSame(named(m.material, VERTEX_MATERIAL), a, b) || !MatchSame(named(m.color, VERTEX_COLOR), a, b) ||
      !MatchSame(named(m.vertexFlag, VERTEX_FLAG), a, b))
    return false;
  return !overlap || (MatchWord(m.material[a]) & MatchWord(m.material[b])) != 0;
}
}  // namespace XN
