#pragma once
// Cloth fabrics: what a cloth's links are made of, cooked from a triangle mesh into a stream of
// our own and read back into a ClothFabric that cloths are built from.
//
// Cooking (CookClothFabric): one stretch link per distinct triangle edge and one bending link
// per pair of triangles sharing an edge, between their two corners off that edge (pairs already
// linked are linked once), each with its rest length between the given points. The stream
// (little-endian u32 unless said): 0x0153584E, "CLFB", 1, particle count, stretch link count,
// bending link count, then per link (stretch links first) the two particle numbers and the rest
// length (f32). Writes nothing and answers false for no points or triangles, non-finite points
// or an index at or beyond the points.
//
// ClothFabric::Create reads such a stream, checking counts against the bytes present before it
// allocates, particle numbers against the particle count and rest lengths (finite, not
// negative): null on any fault (reported, code 4). Any thread; a fabric is shared read-only by
// the cloths made from it and must outlive them.
#include <vector>

#include "base/Types.h"
#include "math/Vec.h"

namespace XN::Backend {
struct InputStream;
struct OutputStream;

constexpr UInt ClothFabricTag = 0x42464C43;  // "CLFB"

struct ClothLink {
  UInt a, b;
  Flt rest;
};
static_assert(sizeof(ClothLink) == 12);

// triangles: 3 x triangle_count particle numbers.
Bool CookClothFabric(const Vec *points, Int point_count, const UInt *triangles, Int triangle_count, OutputStream &out);

class ClothFabric {
 public:
  static ClothFabric *Create(InputStream &in);
  void release() { delete this; }

  Int particles() const { return particles_; }
  const std::vector<ClothLink> &stretch() const { return stretch_; }
  const std::vector<ClothLink> &bending() const { return bending_; }

 private:
  ClothFabric() = default;
  Int particles_ = 0;
  std::vector<ClothLink> stretch_, bending_;
};
}  // namespace XN::Backend
