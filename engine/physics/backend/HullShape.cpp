// HullShape: the faces of a hull's collision surface, its planes pushed out by the margin.
#include "physics/backend/HullShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace XN::Backend {
namespace {
// A face plane n.x = h in doubles.
struct HullShapePlane {
  double n[3], h;
};

double HullShapeDet(const double *x, const double *y, const double *z) {
  return x[0] * (y[1] * z[2] - y[2] * z[1]) - x[1] * (y[0] * z[2] - y[2] * z[0]) + x[2] * (y[0] * z[1] - y[1] * z[0]);
}

// Where three planes meet (Cramer's rule); false when they do not meet in one point.
bool HullShapeMeet(const HullShapePlane &p, const HullShapePlane &q, const HullShapePlane &r, double (&at)[3]) {
  double d = HullShapeDet(p.n, q.n, r.n);
  if (std::fabs(d) < 1e-12) return false;
  const HullShapePlane *planes[3] = {&p, &q, &r};
  for (int k = 0; k < 3; k++) {  // the k-th column replaced by the planes' offsets
    double rows[3][3];
    for (int j = 0; j < 3; j++) {
      for (int c = 0; c < 3; c++) rows[j][c] = planes[j]->n[c];
      rows[j][k] = planes[j]->h;
    }
    at[k] = HullShapeDet(rows[0], rows[1], rows[2]) / d;
  }
  return true;
}

double HullShapeAlong(const HullShapePlane &p, const double (&x)[3]) { return p.n[0] * x[0] + p.n[1] * x[1] + p.n[2] * x[2]; }
}  // namespace

HullShape::HullShape(btVector3 *points, int count, const CookedData &hull, const btVector3 &scale, btScalar margin)
    : btConvexPointCloudShape(points, count, scale) {
  setMargin(margin);
  recalcLocalAabb();
  const int face_count = hull.polygons.elms();
  if (face_count < 4 || face_count > FacesMax) return;

  // Each polygon's plane through its scaled corners, facing away from the middle of the points
  // (a mirroring scale turns the corners' order), pushed out by the margin.
  std::vector<btVector3> scaled(static_cast<size_t>(count));
  btVector3 middle(0, 0, 0);
  for (int i = 0; i < count; i++) middle += scaled[size_t(i)] = points[i] * scale;
  middle /= btScalar(count);
  std::vector<HullShapePlane> planes(static_cast<size_t>(face_count));
  std::vector<std::vector<int>> faces_at(static_cast<size_t>(count));
  double size = 0;
  for (int f = 0; f < face_count; f++) {
    const CookedPolygon &polygon = hull.polygons[f];
    const Byte *corners = &hull.corners[polygon.first];
    double n[3] = {0, 0, 0};
    for (int k = 0; k < polygon.count; k++) {  // Newell's sum
      const btVector3 &a = scaled[corners[k]], &b = scaled[corners[(k + 1) % polygon.count]];
      n[0] += (double(a.y()) - b.y()) * (double(a.z()) + b.z());
      n[1] += (double(a.z()) - b.z()) * (double(a.x()) + b.x());
      n[2] += (double(a.x()) - b.x()) * (double(a.y()) + b.y());
    }
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0)) return;  // a polygon with no area: no faces
    HullShapePlane &plane = planes[size_t(f)];
    const btVector3 &first = scaled[corners[0]];
    double outward = n[0] * (double(first.x()) - middle.x()) + n[1] * (double(first.y()) - middle.y()) + n[2] * (double(first.z()) - middle.z());
    for (int a = 0; a < 3; a++) plane.n[a] = (outward < 0 ? -n[a] : n[a]) / length;
    plane.h = -1e300;
    for (int k = 0; k < polygon.count; k++) {
      const btVector3 &c = scaled[corners[k]];
      plane.h = std::max(plane.h, plane.n[0] * c.x() + plane.n[1] * c.y() + plane.n[2] * c.z());
      faces_at[corners[k]].push_back(f);
    }
    plane.h += margin;
    size = std::max(size, std::fabs(plane.h));
  }

  // A corner where three faces meet moves to where their pushed planes meet; where more meet (a
  // pyramid's apex), the pushed planes cut it into the corners where three of them meet inside
  // all the others.
  const double eps = 1e-9 * (size + 1);
  std::vector<btVector3> corners;
  std::vector<std::vector<int>> corners_of(static_cast<size_t>(face_count));
  for (const std::vector<int> &around : faces_at) {
    size_t first = corners.size();
    for (size_t a = 0; a < around.size(); a++)
      for (size_t b = a + 1; b < around.size(); b++)
        for (size_t c = b + 1; c < around.size(); c++) {
          double at[3];
          if (!HullShapeMeet(planes[size_t(around[a])], planes[size_t(around[b])], planes[size_t(around[c])], at)) continue;
          bool inside = true;
          for (int g : around) inside = inside && HullShapeAlong(planes[size_t(g)], at) <= planes[size_t(g)].h + eps;
          const btVector3 corner = btVector3(btScalar(at[0]), btScalar(at[1]), btScalar(at[2]));
          for (size_t k = first; k < corners.size() && inside; k++) inside = !(corners[k] == corner);
          if (!inside) continue;
          for (int g : around)
            if (HullShapeAlong(planes[size_t(g)], at) >= planes[size_t(g)].h - eps) corners_of[size_t(g)].push_back(int(corners.size()));
          corners.push_back(corner);
        }
  }

  // Each face's corners counter-clockwise about its normal, as Bullet lists a hull's (no faces when
  // rounding left a face fewer than three).
  for (const std::vector<int> &on : corners_of)
    if (on.size() < 3) return;
  for (const btVector3 &c : corners) faces_.m_vertices.push_back(c);
  for (int f = 0; f < face_count; f++) {
    std::vector<int> &on = corners_of[size_t(f)];
    const HullShapePlane &plane = planes[size_t(f)];
    btVector3 normal(btScalar(plane.n[0]), btScalar(plane.n[1]), btScalar(plane.n[2])), centre(0, 0, 0);
    for (int k : on) centre += corners[size_t(k)];
    centre /= btScalar(on.size());
    btVector3 u = (corners[size_t(on[0])] - centre).normalized(), w = normal.cross(u);
    auto angle = [&](int k) {
      btVector3 d = corners[size_t(k)] - centre;
      return std::atan2(d.dot(w), d.dot(u));
    };
    std::sort(on.begin(), on.end(), [&](int x, int y) { return angle(x) < angle(y); });
    btFace face;
    for (int k : on) face.m_indices.push_back(k);
    for (int k = 0; k < 3; k++) face.m_plane[k] = normal[k];
    face.m_plane[3] = btScalar(-plane.h);
    faces_.m_faces.push_back(face);
  }
  faces_.initialize();
}

btVector3 HullShape::localGetSupportingVertexWithoutMargin(const btVector3 &direction) const {
  // (s * p) . d = p . (s * d): the unscaled point farthest along the scaled direction.
  btScalar most;
  long index = (direction * getLocalScalingNV()).maxDot(getUnscaledPoints(), getNumPoints(), most);
  return index >= 0 ? getScaledPoint(int(index)) : btVector3(0, 0, 0);
}

void HullShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3 *directions, btVector3 *out, int count) const {
  for (int i = 0; i < count; i++) out[i] = localGetSupportingVertexWithoutMargin(directions[i]);
}
}  // namespace XN::Backend
