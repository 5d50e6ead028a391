// The path queries of PathWorld over Detour's query object.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "game/PathWorld.h"

namespace XN {
namespace {
// Half-sizes, since Detour searches this far to each side of the point: a start may float or sink
// up to 16 units in y, but lie only 1 unit off the mesh in x or z.
const Vec QueryStartExtents(1, 16, 1);

// Detour reads a point as three floats in a row, so x, y and z must stay adjacent and in that
// order in Vec.
const Flt *QueryPoint(const Vec &v) { return &v.x; }
Flt *QueryPoint(Vec &v) { return &v.x; }
}  // namespace

Bool PathWorld::findPath(const Vec &start, const Vec &end, Memc<Vec> &path, Int max_points, Int filter, Bool allow_partial, const Vec &end_extents) {
  path.clear();
  if (!ready()) return false;
  update();
  // The mask keeps the index within 0..3 for every filter value: 5 picks 1 and -1 picks 3.
  const dtQueryFilter &f = filters_[UInt(filter) & 3];
  dtPolyRef start_ref = 0, end_ref = 0;
  Vec nearest_start, nearest_end;
  query_->findNearestPoly(QueryPoint(start), QueryPoint(QueryStartExtents), &f, &start_ref, QueryPoint(nearest_start));
  // With allow_partial the end is looked up through filter 3 instead of the requested one, so it
  // may land on a polygon the route search under f cannot enter. The corridor then stops short,
  // which the check of its last polygon handles.
  query_->findNearestPoly(QueryPoint(end), QueryPoint(end_extents), allow_partial ? &filters_[3] : &f, &end_ref, QueryPoint(nearest_end));
  if (!start_ref || !end_ref) return false;
  dtPolyRef polys[PathWorldMaxPath];
  Int poly_count = 0;
  query_->findPath(start_ref, end_ref, QueryPoint(start), QueryPoint(end), &f, polys, &poly_count, PathWorldMaxPath);
  if (poly_count <= 0) return false;
  Vec goal = end;
  // Detour also succeeds with a corridor that ends at the reachable polygon nearest the goal, so
  // only the last polygon tells a full route from a partial one.
  if (polys[poly_count - 1] != end_ref) {
    if (!allow_partial) return false;
    query_->closestPointOnPoly(polys[poly_count - 1], QueryPoint(end), QueryPoint(goal), nullptr);
  }
  // Zero, a negative number or one above the array size means the full array, never an overrun of
  // points.
  const Int max = max_points >= 1 && max_points <= PathWorldMaxPath ? max_points : PathWorldMaxPath;
  Vec points[PathWorldMaxPath];
  Int count = 0;
  // Detour still reports success when the corners exceed max, so true can come with a path cut off
  // after max points.
  if (!dtStatusSucceed(query_->findStraightPath(QueryPoint(start), QueryPoint(goal), polys, poly_count, QueryPoint(points[0]), nullptr, nullptr,
                                                &count, max)))
    return false;
  for (Int i = 0; i < count; i++) path.add(points[i]);
  return true;
}

Bool PathWorld::nearest(const Vec &point, const Vec &extents, Vec &out, Int filter) {
  out = point;
  if (!ready()) return false;
  update();
  dtPolyRef ref = 0;
  Vec found;
  // Finding no polygon in the box still counts as success in Detour, so ref has to be tested as
  // well.
  if (!dtStatusSucceed(query_->findNearestPoly(QueryPoint(point), QueryPoint(extents), &filters_[UInt(filter) & 3], &ref, QueryPoint(found))) || !ref)
    return false;
  out = found;
  return true;
}

Bool PathWorld::wallDistance(const Vec &point, Flt max_distance, Flt &distance, Vec &hit_point, Vec &hit_normal, Int filter) {
  distance = 0;
  hit_point = hit_normal = Vec(0, 0, 0);
  if (!ready()) return false;
  update();
  const dtQueryFilter &f = filters_[UInt(filter) & 3];
  const Vec extents(max_distance, max_distance, max_distance);
  dtPolyRef ref = 0;
  Vec on_mesh;
  query_->findNearestPoly(QueryPoint(point), QueryPoint(extents), &f, &ref, QueryPoint(on_mesh));
  Flt d = 0;
  Vec pos, normal;
  // Detour gives back the search radius itself when no wall lies within it, so only a strictly
  // smaller d is a real hit.
  if (!ref || !dtStatusSucceed(query_->findDistanceToWall(ref, QueryPoint(point), max_distance, &f, &d, QueryPoint(pos), QueryPoint(normal))) ||
      !(d < max_distance))
    return false;
  distance = d;
  hit_point = pos;
  hit_normal = normal;
  return true;
}

Bool PathWorld::ray(const Vec &start, const Vec &end, Flt &fraction, Vec &hit_point, Vec &hit_normal, Int filter) {
  fraction = 1;
  hit_point = end;
  hit_normal = Vec(0, 0, 0);
  if (!ready()) return false;
  update();
  const dtQueryFilter &f = filters_[UInt(filter) & 3];
  dtPolyRef ref = 0;
  Vec on_mesh;
  query_->findNearestPoly(QueryPoint(start), QueryPoint(QueryStartExtents), &f, &ref, QueryPoint(on_mesh));
  Flt t = 0;
  Vec normal(0, 0, 0);
  // Detour sets t to the largest float when nothing blocks the ray, so t <= 1 means a wall was
  // met. A clear ray and a start off the mesh both give false with fraction 1.
  if (!ref || !dtStatusSucceed(query_->raycast(ref, QueryPoint(start), QueryPoint(end), &f, &t, QueryPoint(normal), nullptr, nullptr, 0)) || !(t <= 1))
    return false;
  fraction = t;
  hit_point = start + (end - start) * t;
  hit_normal = normal;
  return true;
}
}  // namespace XN
