/*
 * Keeps a polygon as a linked list of point indices and derives corner angles, winding and
 * perimeter from it. Angles are computed from each corner's cyclic neighbours, so the corners must
 * be in place before setAngles runs. ccw computes missing angles itself and caches its answer,
 * while remove and merge refresh angles that were already in use.
 */
#include "geometry/Poly.h"

#include <cmath>
#include <utility>

#include "math/Angles.h"
#include "math/Rounding.h"
#include "math/Vec2.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
MemlNode *PolyPrev(const Meml<PolyVtx> &list, MemlNode *node) { return node->prev ? node->prev : list.last(); }
MemlNode *PolyNext(const Meml<PolyVtx> &list, MemlNode *node) { return node->next ? node->next : list.first(); }
PolyVtx &Corner(MemlNode *node) { return Meml<PolyVtx>::elm(node); }
Vec2 PolyPoint(const Vec *pos, MemlNode *node) { return Vec2(pos[Corner(node).vtx].x, pos[Corner(node).vtx].y); }

void SetCornerAngle(const Poly &poly, MemlNode *node) {
  Vec2 b = PolyPoint(poly.pos, node);
  Flt d = SignedAngle(PolyPoint(poly.pos, PolyPrev(poly.vtxs, node)) - b, PolyPoint(poly.pos, PolyNext(poly.vtxs, node)) - b);
  Flt f = d * 0.15915494f;
  // k is the number of whole turns, rounded down, so negative angles move up: -pi/2 gives f =
  // -0.25, k = -1 and an angle of 3*pi/2.
  Flt k = f >= 0 ? std::trunc(f) : Flt(Floor(f));
  Corner(node).angle = (f - k) * 6.2831855f;
}

void AppendCorners(Meml<PolyVtx> &to, MemlNode *from, MemlNode *through) {
  // Stops after through, or at the end of the list if through is null; a null from appends
  // nothing. The copies lose their edge and angle.
  for (MemlNode *n = from; n; n = n == through ? nullptr : n->next) to.New() = {Corner(n).vtx, -1, 0};
}
}  // namespace

void Poly::del() {
  angles_valid = false;
  id = 0;
  pos = nullptr;
  vtxs.del();
  winding = 0;
}

void Poly::create(const Vec *points, Int new_id) {
  del();
  pos = points;
  id = new_id;
}

void Poly::setAngles() {
  if (!vtxs.elms()) return;
  MemlNode *node = PolyNext(vtxs, vtxs.first());
  // The cyclic step never yields null, so the count ends the loop; it starts at the second corner
  // and finishes on the first.
  for (Int i = vtxs.elms(); i > 0; i--, node = PolyNext(vtxs, node)) SetCornerAngle(*this, node);
  angles_valid = true;
}

Bool Poly::ccw() {
  if (winding) return winding == 2;
  if (!vtxs.elms()) return false;
  if (!angles_valid) setAngles();
  Dbl sum = 0;
  Int count = 0;
  for (MemlNode *n = vtxs.first(); n; n = n->next) {
    Dbl a = Corner(n).angle;
    if (a > 3.5e-5 && a < 6.283150307178651) {
      sum += a;
      count++;
    }
  }
  // A counter-clockwise square has four corners of 3*pi/2, summing to 6*pi against 4*pi; clockwise
  // they are pi/2 and sum to 2*pi. If no corner counted, 0 > 0 fails and false is cached.
  winding = sum > count * 3.141592653589793 ? 2 : 1;
  return winding == 2;
}

Flt Poly::length2D() const {
  if (vtxs.elms() < 2) return 0;
  Flt total = 0;
  // Starting with prev at the last corner includes the closing edge; two corners therefore give
  // twice their distance.
  for (MemlNode *prev = vtxs.last(), *n = vtxs.first(); n; prev = n, n = n->next) total += Dist(PolyPoint(pos, prev), PolyPoint(pos, n));
  return total;
}

Flt Poly::length() const {
  if (vtxs.elms() < 2) return 0;
  Flt total = 0;
  for (MemlNode *prev = vtxs.last(), *n = vtxs.first(); n; prev = n, n = n->next) total += Dist(pos[Corner(prev).vtx], pos[Corner(n).vtx]);
  return total;
}

void Poly::remove(MemlNode *node) {
  // The neighbours must be read before the node is unlinked. For a lone corner both are the node
  // itself, so the empty case is tested before they are used.
  MemlNode *prev = PolyPrev(vtxs, node), *next = PolyNext(vtxs, node);
  vtxs.remove(node);
  if (!vtxs.elms()) {
    angles_valid = false;
    winding = 0;
  } else if (angles_valid) {
    SetCornerAngle(*this, prev);
    SetCornerAngle(*this, next);
  }
}

void Poly::merge(const Poly &other, MemlNode *p, MemlNode *q) {
  Poly joined;
  joined.create(pos, id);
  AppendCorners(joined.vtxs, vtxs.first(), p);
  if (q) {
    // For A B C with p = B and X Y Z with q = Y the result is A B Y Z X Y B C: both bridge corners
    // appear twice.
    AppendCorners(joined.vtxs, q, nullptr);
    AppendCorners(joined.vtxs, other.vtxs.first(), q);
  } else {
    AppendCorners(joined.vtxs, other.vtxs.first(), nullptr);
  }
  if (p) AppendCorners(joined.vtxs, p, nullptr);
  if (angles_valid || other.angles_valid) joined.setAngles();
  // The new list has its own nodes, so p and other earlier node pointers of this polygon no longer
  // belong to it.
  Swap(*this, joined);
}

void Swap(Poly &a, Poly &b) {
  std::swap(a.angles_valid, b.angles_valid);
  std::swap(a.id, b.id);
  std::swap(a.pos, b.pos);
  // The list objects are exchanged as raw bytes, so node pointers stay with their corners and now
  // belong to the other polygon.
  Swap(&a.vtxs, &b.vtxs, Int(sizeof(a.vtxs)));
  std::swap(a.winding, b.winding);
}
}  // namespace XN
