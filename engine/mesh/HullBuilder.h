#pragma once
// HullBuilder: the working state of one incremental convex hull (MeshBase::createConvex). Vertices
// are numbered in their order of insertion; faces are triangles (a, b, c) with the plane through
// a and the unit normal GetNormal(a, b, c), pointing out of the hull. A point is outside a face
// when its signed distance along the normal is greater than HullEps. Removing a vertex list entry
// or a face moves the last one into its place, so the order of the result follows from the order
// of the calls. Owns its blocks; one thread at a time; allocation failure stops the program.
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memb.h"
#include "memory/Memc.h"

namespace XN {
constexpr Flt HullEps = 3.5e-5f;

struct HullFace {
  Int a, b, c;
  Vec point, normal;  // the plane: the position of a, GetNormal(a, b, c)
  Int id;             // numbered in order of creation, from 0
};

class HullBuilder {
 public:
  Memb<Vec> vertices{32};
  Memb<HullFace> faces{32};
  Memc<Bool> alive;  // by face id: the face is still in faces

  // The face's signed distance to the point along its normal.
  static Flt Distance(const HullFace &face, const Vec &point);

  // Appends face (a, b, c) with its plane; the corners must be vertices.
  void addFace(Int a, Int b, Int c);
  // Adds point as a new vertex when a face sees it: every face that sees it goes (from the last to
  // the first) and the hole's rim is closed by a fan from the new vertex. Returns its index, or
  // -1 when no face sees the point (nothing changes).
  Int addPoint(const Vec &point);
  // The greatest of 0 and the point's distances to the faces.
  Flt height(const Vec &point) const;
  // Whether some face sees the point (faces tried from the last to the first).
  Bool outside(const Vec &point) const;

 private:
  Memc<VecI2> horizon_;  // sides of the faces seen by the point being added, reversed
};
}  // namespace XN
