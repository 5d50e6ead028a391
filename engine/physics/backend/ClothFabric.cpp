/*
 * Turns a triangle mesh into a flat stream of distance links and reads such streams back. Cooking
 * gathers edge links first, then links across shared edges, with one set of pairs keeping the two
 * kinds free of duplicates. Reading accepts the header and byte count before it allocates the
 * fabric, then copies the links and checks them one by one.
 */
#include "physics/backend/ClothFabric.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "math/VecGeometry.h"
#include "physics/CookedStream.h"
#include "physics/backend/BackendErrors.h"
#include "physics/backend/Streams.h"

namespace XN::Backend {
namespace {
constexpr UInt FabricVersion = 1;
constexpr Int FabricHeaderBytes = 24;

// The smaller number goes in the high half, so an edge has one key whichever way it is walked: (7,
// 2) and (2, 7) both give 2 << 32 | 7.
ULong FabricPairKey(UInt a, UInt b) { return a < b ? ULong(a) << 32 | b : ULong(b) << 32 | a; }

void FabricPut(std::vector<Byte> &bytes, UInt value) {
  Byte b[4];
  std::memcpy(b, &value, 4);
  bytes.insert(bytes.end(), b, b + 4);
}

void FabricPutLinks(std::vector<Byte> &bytes, const std::vector<ClothLink> &links) {
  for (const ClothLink &l : links) {
    FabricPut(bytes, l.a);
    FabricPut(bytes, l.b);
    UInt rest;
    std::memcpy(&rest, &l.rest, 4);
    FabricPut(bytes, rest);
  }
}

UInt FabricGet(const Byte *at) {
  UInt v;
  std::memcpy(&v, at, 4);
  return v;
}
}  // namespace

Bool CookClothFabric(const Vec *points, Int point_count, const UInt *triangles, Int triangle_count, OutputStream &out) {
  if (!points || !triangles || point_count <= 0 || triangle_count <= 0) return false;
  for (Int i = 0; i < point_count; i++)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z)) return false;
  // Counted in Long because three times the triangle count passes the Int range above 715,827,882
  // triangles.
  for (Long i = 0; i < Long(triangle_count) * 3; i++)
    if (triangles[i] >= UInt(point_count)) return false;

  auto rest = [&](UInt a, UInt b) { return Dist(points[a], points[b]); };
  std::vector<ClothLink> stretch, bending;
  std::unordered_set<ULong> linked;
  // The triangle and corner across each edge seen first, to pair with the second triangle on it.
  std::unordered_map<ULong, UInt> opposite;
  for (Int t = 0; t < triangle_count; t++) {
    const UInt *v = triangles + Long(t) * 3;
    for (Int e = 0; e < 3; e++) {
      UInt a = v[e], b = v[(e + 1) % 3];
      if (a != b && linked.insert(FabricPairKey(a, b)).second) stretch.push_back({a, b, rest(a, b)});
    }
  }
  // Runs after all edges are in linked, so corners already joined by an edge get no bending link.
  // Triangles (0, 1, 2) and (2, 1, 3) give five stretch links, then the shared edge 1-2 pairs
  // corners 3 and 0 for one bending link: 24 + 6 * 12 = 96 bytes in all.
  for (Int t = 0; t < triangle_count; t++) {
    const UInt *v = triangles + Long(t) * 3;
    for (Int e = 0; e < 3; e++) {
      UInt a = v[e], b = v[(e + 1) % 3], c = v[(e + 2) % 3];
      if (a == b) continue;
      auto [it, fresh] = opposite.try_emplace(FabricPairKey(a, b), c);
      // The first triangle's corner stays in the map, so a third triangle on the same edge is
      // paired with the first, not the second.
      if (fresh) continue;
      UInt d = it->second;
      if (d != c && linked.insert(FabricPairKey(c, d)).second) bending.push_back({c, d, rest(c, d)});
    }
  }

  std::vector<Byte> bytes;
  bytes.reserve(FabricHeaderBytes + (stretch.size() + bending.size()) * sizeof(ClothLink));
  for (UInt v : {CookedMagic, ClothFabricTag, FabricVersion, UInt(point_count), UInt(stretch.size()), UInt(bending.size())}) FabricPut(bytes, v);
  FabricPutLinks(bytes, stretch);
  FabricPutLinks(bytes, bending);
  return out.write(bytes.data(), UInt(bytes.size())) == bytes.size();
}

ClothFabric *ClothFabric::Create(InputStream &in) {
  std::vector<Byte> copy;
  const Byte *data;
  Long size;
  // copy must outlive the uses of data, which points into it when the stream cannot be read in
  // place.
  if (!in.readInPlace(data, size)) {
    Byte block[4096];
    for (UInt got; (got = in.read(block, sizeof(block))) > 0;) copy.insert(copy.end(), block, block + got);
    data = copy.data();
    size = Long(copy.size());
  }
  auto fail = [](CChar8 *message) -> ClothFabric * {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, message);
    return nullptr;
  };
  if (size < FabricHeaderBytes || FabricGet(data) != CookedMagic || FabricGet(data + 4) != ClothFabricTag || FabricGet(data + 8) != FabricVersion)
    return fail("ClothFabric::create: not a cloth fabric stream");
  // Widened to 64 bits so that the sum of two u32 counts times 12 cannot wrap in the size check
  // below.
  ULong particles = FabricGet(data + 12), stretch = FabricGet(data + 16), bending = FabricGet(data + 20);
  if (particles == 0 || particles > 0x7FFFFFFF || ULong(size - FabricHeaderBytes) != (stretch + bending) * sizeof(ClothLink))
    return fail("ClothFabric::create: the counts do not match the stream");
  ClothFabric *fabric = new ClothFabric;
  fabric->particles_ = Int(particles);
  fabric->stretch_.resize(stretch);
  fabric->bending_.resize(bending);
  if (stretch) std::memcpy(fabric->stretch_.data(), data + FabricHeaderBytes, stretch * sizeof(ClothLink));
  if (bending) std::memcpy(fabric->bending_.data(), data + FabricHeaderBytes + stretch * sizeof(ClothLink), bending * sizeof(ClothLink));
  // A rest length of 0 passes, since cooking gives it to distinct particles at one point.
  for (const std::vector<ClothLink> *links : {&fabric->stretch_, &fabric->bending_})
    for (const ClothLink &l : *links)
      if (l.a >= particles || l.b >= particles || l.a == l.b || !std::isfinite(l.rest) || l.rest < 0) {
        fabric->release();
        return fail("ClothFabric::create: a link is not valid");
      }
  return fabric;
}
}  // namespace XN::Backend
