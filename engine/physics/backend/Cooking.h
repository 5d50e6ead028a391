#pragma once
// The backend's cooking: geometry into the cooked streams of physics/CookedStream.h, the work
// the SDK's cooking library did. Descriptions follow the SDK's: points with a stride, optional
// triangles with a stride of 6 (16-bit) or 12 (32-bit) bytes and flags.
//
// A hull with COOK_COMPUTE_HULL is the convex hull of the points (MeshBase::createConvex with
// a budget of vertex_limit); without it the given triangles are used only when they close a
// convex hull (every side shared by one opposite side, every point within tolerance behind
// every face) of at most vertex_limit vertices, else nothing is written. A flat or collinear
// point set, non-finite points or indices outside the points write nothing. A triangle mesh is
// written as given, in its triangle order. Both return whether a stream was written. Any
// thread; nothing is shared.
#include "base/Types.h"
#include "math/Vec.h"

namespace XN::Backend {
struct OutputStream;

enum COOK_FLAG : UInt {
  COOK_16BIT_INDICES = 2,
  COOK_COMPUTE_HULL = 4,
};

struct CookDesc {
  const Vec *points = nullptr;
  Int point_count = 0, point_stride = 12;
  CPtr triangles = nullptr;
  Int triangle_count = 0, triangle_stride = 12;
  UInt flags = 0;
  Int vertex_limit = 256;  // hulls
};

Bool CookConvex(const CookDesc &desc, OutputStream &out);
Bool CookTriangleMesh(const CookDesc &desc, OutputStream &out);
}  // namespace XN::Backend
