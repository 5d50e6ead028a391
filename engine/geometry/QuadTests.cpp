/*
 * Answers inside, distance and sweep queries either on the quad as one face, through FaceEdges, or
 * on its two triangles. The split paths build both triangles afresh on each call and combine their
 * answers. The unsplit sweep mixes the two: it hits the quad's plane first, then looks for the hit
 * point in the triangles.
 */
#include "geometry/QuadTests.h"

#include "geometry/FaceEdges.h"
#include "geometry/PlaneSweep.h"
#include "geometry/Tri.h"
#include "geometry/TriCuts.h"
#include "geometry/TriDist.h"
#include "geometry/TriInside.h"

namespace XN {
namespace {
// Each entry is an end point of its edge, and only p1 and p3, the ends of the diagonal, are used.
constexpr Int QuadEdgeRef[4] = {1, 1, 3, 3};  // the corners the edges are measured from

// The two triangles of the split, each with its own normal.
Tri FirstHalf(const Quad &q) { return Tri().set(q.p[0], q.p[1], q.p[3]); }
Tri SecondHalf(const Quad &q) { return Tri().set(q.p[1], q.p[2], q.p[3]); }

Bool InHalves(const Vec &point, const Quad &q) { return Cuts(point, FirstHalf(q)) || Cuts(point, SecondHalf(q)); }

// A triangle's code in the quad's numbers; the index is the triangle's code.
constexpr Int FirstHalfCode[10] = {0, 1, 2, 4, 0, 5, 9, 8, 0, 9};
// The diagonal is edge code 6 in the first triangle and 7 in the second; both become 9, the inside
// of the quad. Code 3 is p3 in either triangle and becomes 4.
constexpr Int SecondHalfCode[10] = {0, 2, 3, 4, 0, 6, 7, 9, 0, 9};

template <Bool tolerant>
Bool SweepQuad(const Vec &point, const Vec &move, const Quad &q, Flt *hit_frac, Vec *hit_pos, Bool split, Bool two_sided) {
  auto sweep_half = [&](const Tri &half) {
    if constexpr (tolerant)
      return SweepEps(point, move, half, hit_frac, hit_pos, two_sided);
    else
      return Sweep(point, move, half, hit_frac, hit_pos, two_sided);
  };
  if (split) return sweep_half(FirstHalf(q)) || sweep_half(SecondHalf(q));
  // A local is needed because hit_pos may be null while InHalves still needs the point, and
  // because a hit outside the triangles must leave the caller's value alone.
  Vec hit;
  if (!Sweep(point, move, Plane{q.p[0], q.n}, hit_frac, &hit, two_sided) || !InHalves(hit, q)) return false;
  if (hit_pos) *hit_pos = hit;
  return true;
}
}  // namespace

Bool Cuts(const Vec2 &point, const Quad2 &quad) { return FaceEdges<Vec2, 4>(quad.p, {}).inside(point, QuadEdgeRef); }
Bool CutsEps(const Vec2 &point, const Quad2 &quad) { return FaceEdges<Vec2, 4>(quad.p, {}).insideEps(point); }
Bool Cuts(const Vec &point, const Quad &quad, Bool split) {
  return split ? InHalves(point, quad) : FaceEdges<Vec, 4>(quad.p, quad.n).inside(point, QuadEdgeRef);
}
Bool CutsEps(const Vec &point, const Quad &quad, Bool split) {
  return split ? InHalves(point, quad) : FaceEdges<Vec, 4>(quad.p, quad.n).insideEps(point);
}

Flt Dist(const Vec2 &point, const Quad2 &quad, Int *code) { return FaceEdges<Vec2, 4>(quad.p, {}).dist(point, QuadEdgeRef, code); }
Flt Dist(const Vec &point, const Quad &quad, Int *code, Bool split) {
  if (!split) return FaceEdges<Vec, 4>(quad.p, quad.n).dist(point, QuadEdgeRef, code);
  Int code_a, code_b;
  Flt a = Dist(point, FirstHalf(quad), &code_a), b = Dist(point, SecondHalf(quad), &code_b);
  // The comparison must match the one in the return below, or code and distance could come from
  // different triangles. On a tie at p1, p3 or the diagonal both tables give the same number.
  if (code) *code = a > b ? SecondHalfCode[code_b] : FirstHalfCode[code_a];
  return a > b ? b : a;
}

Bool Sweep(const Vec &point, const Vec &move, const Quad &quad, Flt *hit_frac, Vec *hit_pos, Bool split, Bool two_sided) {
  return SweepQuad<false>(point, move, quad, hit_frac, hit_pos, split, two_sided);
}
Bool SweepEps(const Vec &point, const Vec &move, const Quad &quad, Flt *hit_frac, Vec *hit_pos, Bool split, Bool two_sided) {
  return SweepQuad<true>(point, move, quad, hit_frac, hit_pos, split, two_sided);
}
}  // namespace XN
