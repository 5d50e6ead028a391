#include "import/ObjFaces.h"

#include "geometry/Quad.h"
#include "geometry/Tri.h"

namespace XN {
static void ObjAddTri(ObjFaces &faces, const ObjCorner &a, const ObjCorner &b, const ObjCorner &c) { faces.tris.push_back(ObjTri{{a, b, c}}); }

// Whether point lies inside the triangle or on its border: on the inner side of none of the
// three edge planes' outer sides.
static Bool ObjInsideTri(const Tri &t, const Vec &point) {
  return Dot(point - t.p[0], Cross(t.n, t.p[0] - t.p[1])) <= 0 && Dot(point - t.p[1], Cross(t.n, t.p[1] - t.p[2])) <= 0 &&
         Dot(point - t.p[2], Cross(t.n, t.p[2] - t.p[0])) <= 0;
}

static void ObjCutPolygon(ObjFaces &faces, const ObjCorner *corners, Int n, const std::vector<Vec> &positions) {
  std::vector<Int> left(size_t(n), 0);
  for (Int i = 0; i < n; i++) left[size_t(i)] = i;
  auto at = [&](Int i) -> const Vec & { return positions[size_t(corners[left[size_t(i)]].pos)]; };
  // The polygon's vector area, the sum of the fan's triangles from the first corner: it faces
  // the side from which the outline runs counter-clockwise also for concave outlines, where a
  // sum of the corners' own normals can point the other way (reflex corners count against it).
  Vec normal(0, 0, 0);
  for (Int i = 1; i + 1 < n; i++) normal += GetNormalU(at(0), at(i), at(i + 1));

  while (Int(left.size()) >= 3) {
    Bool cut = false;
    for (Int s = Int(left.size()) - 3; s >= 0; s--) {
      Tri t;
      t.set(at(s), at(s + 1), at(s + 2));
      if (Dot(t.n, normal) <= 0) continue;
      Bool ear = true;
      for (Int i = 0; i < Int(left.size()) && ear; i++)
        if (i < s || i > s + 2) ear = !ObjInsideTri(t, at(i));
      if (!ear) continue;
      ObjAddTri(faces, corners[left[size_t(s)]], corners[left[size_t(s + 1)]], corners[left[size_t(s + 2)]]);
      left.erase(left.begin() + s + 1);
      cut = true;  // the next lower start still fits the shorter list
    }
    if (!cut) {
      for (Int s = Int(left.size()) - 3; s >= 0; s--) {
        ObjAddTri(faces, corners[left[size_t(s)]], corners[left[size_t(s + 1)]], corners[left[size_t(s + 2)]]);
        left.erase(left.begin() + s + 1);
      }
      break;
    }
  }
}

void ObjAddFace(ObjFaces &faces, const ObjCorner *corners, Int n, const std::vector<Vec> &positions) {
  if (n < 3) return;
  if (n == 3) return ObjAddTri(faces, corners[0], corners[1], corners[2]);
  if (n == 4) {
    const Vec &p0 = positions[size_t(corners[0].pos)], &p1 = positions[size_t(corners[1].pos)], &p2 = positions[size_t(corners[2].pos)],
              &p3 = positions[size_t(corners[3].pos)];
    Vec normal = GetNormal(p0, p1, p2);
    Quad q;
    q.set(p0, p1, p2, p3, &normal);
    if (q.convex()) {
      faces.quads.push_back(ObjQuad{{corners[0], corners[1], corners[2], corners[3]}});
      return;
    }
  }
  ObjCutPolygon(faces, corners, n, positions);
}
}  // namespace XN
