#pragma once
// The faces of an OBJ file while it is read: corners as indexes into the file's position,
// normal and texture-coordinate lists (-1 for none), collected per group, and the cutting of
// polygons into triangles. Used by ImportOBJ only.
#include <vector>

#include "math/Vec.h"

namespace XN {
struct ObjCorner {
  Int pos = -1, nrm = -1, tex = -1;
};
struct ObjTri {
  ObjCorner c[3];
};
struct ObjQuad {
  ObjCorner c[4];
};
// The faces read so far. Faces always go to the last group, so each group's faces are one run
// of each list: a group holds the faces from its starts to the next group's.
struct ObjFaces {
  std::vector<ObjTri> tris;
  std::vector<ObjQuad> quads;
};
struct ObjGroup {
  size_t tri_start = 0, quad_start = 0;
  Int material = -1;  // index in the materials list, -1 for none
};

// Stores a face of n corners (position indexes valid in positions): fewer than 3
// corners nothing, 3 a triangle, 4 a quad when it is convex, otherwise triangles by ear
// clipping against the polygon's normal (its vector area): passes
// over the remaining corners from the end cut every corner whose triangle faces along that
// normal and holds no other remaining corner (on its border counts as inside); a pass that
// cuts nothing ends the polygon as a plain strip of the corners left. Every triangle keeps the
// polygon's corner order.
void ObjAddFace(ObjFaces &faces, const ObjCorner *corners, Int n, const std::vector<Vec> &positions);
}  // namespace XN
