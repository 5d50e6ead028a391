/*
 * Removes from a move the part that runs into blocking planes. The 2-D form slides once along the
 * worst plane and gives up if another still blocks; the 3-D form tries every blocking plane and
 * crease and keeps the longest result.
 */
#include "geometry/SlideMove.h"

#include "math/Constants.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
constexpr Flt SameSlidePlane = 0.9998f;  // normals with at least this dot product are one plane

// The move less its component into the plane, keeping EPS of clearance.
template <typename V> V SlideAlong(const V &move, const V &normal) { return move - normal * (Dot(normal, move) - EPS); }
}  // namespace

void SlideMove(Vec2 &move, const Vec2 *normal, Int num) {
  Int block = -1;
  Flt most = 0;
  for (Int i = num - 1; i >= 0; i--) {
    Flt d = Dot(normal[i], move);
    // Starting from 0 with a strict test, only blocking planes count; (1, -1) against normal (0,
    // 1) gives -1 and slides to (1, EPS).
    if (d < most) {
      most = d;
      block = i;
    }
  }
  if (block < 0) return;
  const Vec2 &n = normal[block];
  move = SlideAlong(move, n);
  // The slid move is tested, not the original. Near-parallel planes are skipped so that a wall
  // listed twice does not stop the move.
  for (Int i = num - 1; i >= 0; i--)
    if (i != block && Dot(normal[i], move) < 0 && Dot(normal[i], n) < SameSlidePlane) {
      move = Vec2(0, 0);
      return;
    }
}

void SlideMove(Vec &move, const Vec *normal, Int num) {
  Bool blocked = false, found = false;
  Vec best(0, 0, 0);
  Flt best_length2 = 0;
  auto offer = [&](const Vec &candidate) {
    Flt length2 = Dot(candidate, candidate);
    if (!found || length2 > best_length2) {
      best = candidate;
      best_length2 = length2;
      found = true;
    }
  };
  for (Int i = num - 1; i >= 0; i--) {
    const Vec &ni = normal[i];
    if (!(Dot(ni, move) < 0)) continue;
    blocked = true;
    Vec along = SlideAlong(move, ni);
    Bool crease = false;
    for (Int j = num - 1; j >= 0; j--) {
      const Vec &nj = normal[j];
      if (j == i || !(Dot(nj, along) < 0) || !(Dot(nj, ni) < SameSlidePlane)) continue;
      crease = true;
      Vec k = CrossN(ni, nj);
      // k appears twice, so its sign does not matter: floor (0, 1, 0) and wall (1, 0, 0) turn (-1,
      // -1, 3) into (0, 0, 3).
      Vec on_crease = k * Dot(move, k);
      Bool stopped = false;
      for (Int m = num - 1; m >= 0 && !stopped; m--) {
        const Vec &nm = normal[m];
        stopped = m != i && m != j && Dot(nm, on_crease) < 0 && Dot(nm, ni) < SameSlidePlane && Dot(nm, nj) < SameSlidePlane;
      }
      if (!stopped) offer(on_crease);
    }
    if (!crease) offer(along);
  }
  if (blocked) move = best;  // (0, 0, 0) when nothing was offered
}
}  // namespace XN
