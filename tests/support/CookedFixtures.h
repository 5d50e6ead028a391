#pragma once
// Cooked streams written byte by byte for the tests, in the current and the older forms the
// parser reads, over a tetrahedron.
#include <cstring>

#include "math/Vec.h"
#include "support/Bytes.h"

namespace XNTest {
struct CookedBytes {
  Bytes b;
  CookedBytes &raw(const void *p, size_t n) {
    const XN::Byte *s = static_cast<const XN::Byte *>(p);
    b.insert(b.end(), s, s + n);
    return *this;
  }
  CookedBytes &u32(XN::UInt v) { return raw(&v, 4); }
  CookedBytes &u16(XN::UShort v) { return raw(&v, 2); }
  CookedBytes &u8(XN::Byte v) { return raw(&v, 1); }
  CookedBytes &f32(XN::Flt v) { return raw(&v, 4); }
  CookedBytes &tag(const char *t) { return raw(t, 4); }
  CookedBytes &zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  CookedBytes &head(const char *t, XN::UInt version) { return u32(0x0153584E).tag(t).u32(version); }
  CookedBytes &chunk(const char *t, XN::UInt version) { return u32(0x01454349).tag(t).u32(version); }
};

// The tetrahedron: corners and outward faces.
inline const XN::Vec TetraPoints[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
inline const int TetraFaces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

// A "MESH" stream of the tetrahedron: version 1 (12 skipped bytes) or 9/12 (4), indices of width.
inline Bytes TetraMesh(XN::UInt version, XN::UInt flags, int width) {
  CookedBytes c;
  c.head("MESH", version).u32(flags).zeros(version == 1 ? 12 : 4).u32(4).u32(4).raw(TetraPoints, sizeof(TetraPoints));
  for (const auto &f : TetraFaces)
    for (int v : f) c.raw(&v, size_t(width));
  return c.b;
}

// "CVXM" 3: triangles of byte indices.
inline Bytes TetraHull3() {
  CookedBytes c;
  c.head("CVXM", 3).u32(0).chunk("CLHL", 0).chunk("CVHL", 5).u32(4).u32(4).zeros(16).raw(TetraPoints, sizeof(TetraPoints)).u32(0);
  for (const auto &f : TetraFaces)
    for (int v : f) c.u8(XN::Byte(v));
  return c.b;
}

// "CVXM" 13 with "CLHL" number 6 or 7: one polygon per face.
inline Bytes TetraHull13(XN::UInt number) {
  CookedBytes c;
  c.head("CVXM", 13).u32(0).chunk("CLHL", number).chunk("CVHL", number).u32(4).u32(0).u32(4).u32(12).raw(TetraPoints, sizeof(TetraPoints));
  if (number == 6) c.zeros(2);
  for (int p = 0; p < 4; p++) c.f32(0).f32(0).f32(0).f32(0).u16(XN::UShort(p * 3)).u8(3).u8(0);
  for (const auto &f : TetraFaces)
    for (int v : f) c.u8(XN::Byte(v));
  return c.b;
}
}  // namespace XNTest
