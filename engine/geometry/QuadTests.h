#pragma once
// Inside, distance and sweep tests of quads. Inside is inclusive; 2-D quads may wind either way.
// The 3-D inside tests are prism tests (the distance to the plane is not tested). Where a split
// flag is taken, true treats the quad as its two triangles (p0, p1, p3) and (p1, p2, p3) (the
// triangle tests of geometry/TriInside.h, geometry/TriDist.h, geometry/TriCuts.h), false as one
// face bounded by its four edges. The Eps forms grow the face by EPS with its corners cut, as
// the triangles' do. Pure functions; any thread.
//
// Nearest-feature codes: 1 to 4 the corners p0 to p3, 5 to 8 the inside of the edges p0-p1,
// p1-p2, p2-p3, p3-p0, 9 the inside of the quad; the diagonal is never reported.
#include "geometry/Quad.h"

namespace XN {
Bool Cuts(const Vec2 &point, const Quad2 &quad);
Bool CutsEps(const Vec2 &point, const Quad2 &quad);
Bool Cuts(const Vec &point, const Quad &quad, Bool split);
// split true: the exact tests of the two triangles.
Bool CutsEps(const Vec &point, const Quad &quad, Bool split);

// Among the edges the point lies beyond, the nearest one decides; beyond none the distance is 0
// in 2-D and the distance to the plane in 3-D, with code 9. With split the nearer of the two
// triangles decides (the first on a tie) and their codes are given in the quad's numbers.
Flt Dist(const Vec2 &point, const Quad2 &quad, Int *code = nullptr);
Flt Dist(const Vec &point, const Quad &quad, Int *code, Bool split);

// The point moving by move against the quad: with split, the sweep of the first triangle, else
// of the second; without, the plane sweep (the hit fraction written whenever the plane is hit)
// whose hit point must lie in either triangle. The hit point is written only on a hit.
// SweepEps uses the triangles' tolerant sweeps with split, and otherwise the plane sweep with
// the exact triangle tests.
Bool Sweep(const Vec &point, const Vec &move, const Quad &quad, Flt *hit_frac, Vec *hit_pos, Bool split, Bool two_sided);
Bool SweepEps(const Vec &point, const Vec &move, const Quad &quad, Flt *hit_frac, Vec *hit_pos, Bool split, Bool two_sided);
}  // namespace XN
