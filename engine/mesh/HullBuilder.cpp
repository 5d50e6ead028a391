// HullBuilder and MeshBase::createConvex: the incremental convex hull.
#include "mesh/HullBuilder.h"

#include <cmath>

#include "geometry/Tri.h"
#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"

namespace XN {
Flt HullBuilder::Distance(const HullFace &f, const Vec &point) { return DistPointPlane(point, f.point, f.normal); }

void HullBuilder::addFace(Int a, Int b, Int c) {
  HullFace &f = faces.New();
  f.a = a, f.b = b, f.c = c;
  f.point = vertices[a];
  f.normal = GetNormal(vertices[a], vertices[b], vertices[c]);
  f.id = alive.elms();
  alive.New() = true;
}

Int HullBuilder::addPoint(const Vec &point) {
  Int added = -1;
  horizon_.clear();
  for (Int i = faces.elms() - 1; i >= 0; i--) {
    const HullFace &f = faces[i];
    if (!(Distance(f, point) > HullEps)) continue;
    if (added < 0) {
      added = vertices.elms();
      vertices.New() = point;
    }
    const Int corner[3] = {f.a, f.b, f.c};
    for (Int k = 0; k < 3; k++) {
      Int s = corner[k], e = corner[(k + 1) % 3], found = horizon_.elms() - 1;
      while (found >= 0 && !(horizon_[found].x == s && horizon_[found].y == e)) found--;
      if (found >= 0) horizon_.remove(found);  // shared with a face seen before: inside the hole
      else horizon_.New() = VecI2(e, s);
    }
    alive[f.id] = false;
    faces.remove(i);  // the last face, already visited, takes its place
  }
  for (Int h = horizon_.elms() - 1; h >= 0; h--) addFace(added, horizon_[h].y, horizon_[h].x);
  return added;
}

Flt HullBuilder::height(const Vec &point) const {
  Flt h = 0;
  for (Int i = 0; i < faces.elms(); i++)
    if (Flt d = Distance(faces[i], point); d > h) h = d;
  return h;
}

Bool HullBuilder::outside(const Vec &point) const {
  for (Int i = faces.elms() - 1; i >= 0; i--)
    if (Distance(faces[i], point) > HullEps) return true;
  return false;
}

MeshBase &MeshBase::createConvex(const Vec *point, Int points, Int max_points) {
  HullBuilder hull;
  Int extreme[8], extremes = 0;
  if (point && points > 3) {
    Vec centre(0, 0, 0);
    for (Int i = 0; i < points; i++) centre += point[i];
    centre /= Flt(points);
    // The point farthest along each diagonal direction (walked from the last; a later one wins
    // only when strictly farther), each index kept once, in direction order.
    for (Int d = 0; d < 8; d++) {
      Vec dir(d & 4 ? -1.f : 1.f, d & 2 ? -1.f : 1.f, d & 1 ? -1.f : 1.f);
      Int best = points - 1;
      Flt best_dot = Dot(point[best] - centre, dir);
      for (Int i = points - 2; i >= 0; i--)
        if (Flt dot = Dot(point[i] - centre, dir); dot > best_dot) best = i, best_dot = dot;
      Bool known = false;
      for (Int k = 0; k < extremes; k++) known |= extreme[k] == best;
      if (!known) extreme[extremes++] = best;
    }
  }
  if (extremes > 3) {
    // The apex: the other extreme farthest from the plane of the first three, or, when that is not
    // above the plane, any point farther from it.
    const Vec &p0 = point[extreme[0]], &p1 = point[extreme[1]], &p2 = point[extreme[2]];
    Vec normal = GetNormal(p0, p1, p2);
    Int apex = extreme[3];
    Flt dist = DistPointPlane(point[apex], p0, normal);
    for (Int k = 4; k < extremes; k++)
      if (Flt d = DistPointPlane(point[extreme[k]], p0, normal); std::fabs(d) > std::fabs(dist)) apex = extreme[k], dist = d;
    if (!(dist > HullEps))
      for (Int i = points - 1; i >= 0; i--)
        if (Flt d = DistPointPlane(point[i], p0, normal); std::fabs(d) > std::fabs(dist)) apex = i, dist = d;
    Bool reversed = dist > 0;
    hull.vertices.New() = reversed ? p2 : p0;
    hull.vertices.New() = p1;
    hull.vertices.New() = reversed ? p0 : p2;
    hull.vertices.New() = point[apex];
    hull.addFace(0, 1, 2);
    hull.addFace(1, 0, 3);
    hull.addFace(2, 1, 3);
    hull.addFace(0, 2, 3);
    for (Int k = 3; k < extremes; k++)
      if (extreme[k] != apex) hull.addPoint(point[extreme[k]]);

    // The points that are not extremes, from the last index to the first, each with its height
    // over the hull and the face that gives it (-1: not known yet).
    struct HullRest {
      Vec p;
      Flt height;
      Int face;
    };
    Memc<HullRest> rest;
    for (Int i = points - 1; i >= 0; i--) {
      Bool is_extreme = false;
      for (Int k = 0; k < extremes; k++) is_extreme |= extreme[k] == i;
      if (!is_extreme) rest.New() = {point[i], 0, -1};
    }
    if (max_points > 0) {
      // Farthest outside first; points found inside leave the list (the last entry moves into
      // their place and is looked at next). A height stays valid while its face lives: then only
      // the faces made since can raise it.
      Int seen = 0;  // faces with a smaller id were there when the heights were last brought up to date
      while (rest.elms() && hull.vertices.elms() < max_points) {
        Int best = -1;
        Flt best_height = 0;
        for (Int i = 0; i < rest.elms();) {
          HullRest &r = rest[i];
          if (r.face < 0 || !hull.alive[r.face]) {
            r.height = 0, r.face = -1;
            for (Int f = 0; f < hull.faces.elms(); f++)
              if (Flt d = HullBuilder::Distance(hull.faces[f], r.p); d > r.height) r.height = d, r.face = hull.faces[f].id;
          } else {
            for (Int f = hull.faces.elms() - 1; f >= 0 && hull.faces[f].id >= seen; f--)
              if (Flt d = HullBuilder::Distance(hull.faces[f], r.p); d > r.height) r.height = d, r.face = hull.faces[f].id;
          }
          if (!(r.height > HullEps)) {
            rest.remove(i);
            continue;
          }
          if (r.height > best_height) best = i, best_height = r.height;
          i++;
        }
        if (best < 0) break;
        seen = hull.alive.elms();
        hull.addPoint(rest[best].p);
        rest.remove(best);
      }
    } else {
      for (Int i = rest.elms() - 1; i >= 0; i--)
        if (!hull.outside(rest[i].p)) rest.remove(i);
      for (Int i = rest.elms() - 1; i >= 0; i--) hull.addPoint(rest[i].p);
    }
  }
  MeshBase out;
  if (extremes > 3) {
    out.create(hull.vertices.elms(), 0, hull.faces.elms(), 0, 0);
    for (Int i = 0; i < hull.vertices.elms(); i++) out.position[i] = hull.vertices[i];
    for (Int i = 0; i < hull.faces.elms(); i++) out.triVertices[i] = VecI(hull.faces[i].a, hull.faces[i].b, hull.faces[i].c);
  }
  Swap(*this, out);
  return *this;
}
}  // namespace XN
