#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"
#include "physics/PhysStreams.h"
#include "physics/backend/Cooking.h"
#include "support/CookedFixtures.h"
#include "support/NonFinite.h"
#include "support/VecInts.h"

using namespace XN;
using namespace XNTest;

namespace {
Bytes CookedOf(const MeshBase &m, Int type) {
  Backend::CookDesc desc;
  desc.points = m.position;
  desc.point_count = m.vertexCount;
  desc.triangles = m.triVertices;
  desc.triangle_count = m.triCount;
  desc.flags = type == 2 ? UInt(Backend::COOK_COMPUTE_HULL) : 0u;
  OutputStream out;
  Bool ok = type == 2 ? Backend::CookConvex(desc, out) : Backend::CookTriangleMesh(desc, out);
  return ok ? Bytes(out.data, out.data + out.size) : Bytes();
}
}  // namespace

// Every older form of the tetrahedron parses into the same positions and faces, and cooks again
// into the current form of its kind.
TEST(CookedStream, OlderFormsParseAndCookAgain) {
  struct Case {
    const char *name;
    Bytes bytes;
    Int type;
  } cases[] = {
      {"MESH 1, 8-bit", TetraMesh(1, 8, 1), 3},   {"MESH 1, 16-bit", TetraMesh(1, 0x10, 2), 3}, {"MESH 1, 32-bit", TetraMesh(1, 0, 4), 3},
      {"MESH 9, 8-bit", TetraMesh(9, 4, 1), 3},   {"MESH 9, 16-bit", TetraMesh(9, 8, 2), 3},    {"MESH 12, 32-bit", TetraMesh(12, 0, 4), 3},
      {"CVXM 3", TetraHull3(), 2},                {"CVXM 13, CLHL 6", TetraHull13(6), 2},       {"CVXM 13, CLHL 7", TetraHull13(7), 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CookedData data;
    ASSERT_TRUE(ParseCooked(c.bytes.data(), Long(c.bytes.size()), data));
    EXPECT_EQ(data.type, c.type);
    MeshBase m;
    data.toMesh(m);
    ASSERT_EQ(m.vertexCount, 4);
    ASSERT_EQ(m.triCount, 4);
    EXPECT_EQ(0, std::memcmp(m.position, TetraPoints, sizeof(TetraPoints)));
    for (Int t = 0; t < 4; t++) EXPECT_EQ(ToInts(m.triVertices[t]), (Ints{TetraFaces[t][0], TetraFaces[t][1], TetraFaces[t][2]}));
    Bytes again = CookedOf(m, c.type);
    EXPECT_EQ(CookedCurrentType(again.data(), Long(again.size())), c.type);
    CookedData back;
    ASSERT_TRUE(ParseCooked(again.data(), Long(again.size()), back));
    EXPECT_EQ(back.triangleCount(), 4);
  }
  EXPECT_EQ(CookedCurrentType(TetraHull13(6).data(), Long(TetraHull13(6).size())), 0);
  EXPECT_EQ(CookedCurrentType(TetraMesh(9, 0, 4).data(), Long(TetraMesh(9, 0, 4).size())), 0);
}

// Damaged streams are refused and leave the record empty: counts, ranges, indices, truncation,
// non-finite positions and unknown forms.
TEST(CookedStream, BadStreamsRejected) {
  auto patch = [](Bytes b, size_t at, UInt value) {
    std::memcpy(&b[at], &value, 4);
    return b;
  };
  auto patch8 = [](Bytes b, size_t at, Byte value) {
    b[at] = value;
    return b;
  };
  Bytes mesh = TetraMesh(12, 0, 4), hull = TetraHull13(7);
  const size_t mesh_counts = 20, mesh_indices = 28 + 48, hull_counts = 40, hull_polys = 56 + 48, hull_bytes = hull_polys + 80;
  Flt nan = NaN;
  UInt nan_bits;
  std::memcpy(&nan_bits, &nan, 4);
  struct Case {
    const char *name;
    Bytes bytes;
  } cases[] = {
      {"vertex count 0", patch(mesh, mesh_counts, 0)},
      {"vertex count negative", patch(mesh, mesh_counts, 0x80000000)},
      {"triangle count 0", patch(mesh, mesh_counts + 4, 0)},
      {"triangle count beyond the bytes", patch(mesh, mesh_counts + 4, 5)},
      {"vertex count beyond the bytes", patch(mesh, mesh_counts, 0x10000000)},
      {"index at the vertex count", patch(mesh, mesh_indices, 4)},
      {"last 8-bit index at the vertex count", patch8(TetraMesh(9, 4, 1), mesh_indices + 11, 4)},
      {"last 16-bit index at the vertex count", patch8(TetraMesh(9, 8, 2), mesh_indices + 22, 4)},
      {"last 32-bit index at the vertex count", patch(mesh, mesh_indices + 44, 4)},
      {"position not finite", patch(mesh, 28 + 4, nan_bits)},
      {"mesh version 11", patch(mesh, 8, 11)},
      {"unknown tag", patch(mesh, 4, 0x4B4F4F43)},
      {"wrong magic", patch(mesh, 0, 0x0153584F)},
      {"hull vertex count 0", patch(hull, hull_counts, 0)},
      {"hull vertex count 257", patch(hull, hull_counts, 257)},
      {"polygon count 0", patch(hull, hull_counts + 8, 0)},
      {"index byte count 0", patch(hull, hull_counts + 12, 0)},
      {"polygon range beyond the index bytes", patch8(hull, hull_polys + 3 * 20 + 16, 10)},
      {"polygon count beyond the index bytes", patch8(hull, hull_polys + 3 * 20 + 18, 4)},
      {"hull index at the vertex count", patch8(hull, hull_bytes, 4)},
      {"CVHL number not CLHL's", patch(hull, 36, 6)},
      {"CLHL 5", patch(patch(hull, 24, 5), 36, 5)},
      {"hull version 12", patch(hull, 8, 12)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CookedData data;
    EXPECT_FALSE(ParseCooked(c.bytes.data(), Long(c.bytes.size()), data));
    EXPECT_EQ(data.type, 0);
    EXPECT_EQ(data.positions.elms(), 0);
  }
  for (const Bytes *whole : {&mesh, &hull})
    for (size_t n = 0; n < whole->size(); n++) {
      CookedData data;
      ASSERT_FALSE(ParseCooked(whole->data(), Long(n), data)) << n << " of " << whole->size();
    }
  CookedData data;
  EXPECT_FALSE(ParseCooked(nullptr, 100, data));
}

// A convex mesh of one four-sided polygon and one triangle gives three triangles, the polygon
// fanned from its first corner; polygons of fewer than 3 corners give none.
TEST(CookedStream, PolygonsFanIntoTriangles) {
  CookedData data;
  data.type = 2;
  data.positions.setNum(5);
  for (Int i = 0; i < 5; i++) data.positions[i] = Vec(Flt(i), Flt(i * i), 0);
  const Byte corners[] = {0, 1, 2, 3, 4, 1, 0, 3, 2};
  data.corners.setNum(9);
  std::memcpy(data.corners.data(), corners, 9);
  data.polygons.setNum(3);
  data.polygons[0] = {Vec(0, 0, 1), 0, 0, 4, 0};
  data.polygons[1] = {Vec(0, 0, 1), 0, 4, 3, 0};
  data.polygons[2] = {Vec(0, 0, 1), 0, 7, 2, 0};
  MeshBase m;
  data.toMesh(m);
  ASSERT_EQ(m.triCount, 3);
  EXPECT_EQ(ToInts(m.triVertices[0]), (Ints{0, 1, 2}));
  EXPECT_EQ(ToInts(m.triVertices[1]), (Ints{0, 2, 3}));
  EXPECT_EQ(ToInts(m.triVertices[2]), (Ints{4, 1, 0}));
}

// A hull with many corner bytes: one corner at the vertex count anywhere among them (in a whole
// run of 16 or in the tail) refuses the stream.
TEST(CookedStream, HullCornerChecksCoverEveryByte) {
  const Vec points[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
  constexpr Int Corners = 40;
  CookedPolygon polygons[Corners / 4];
  for (Int p = 0; p < Corners / 4; p++) polygons[p] = CookedPolygon{Vec(0, 0, 1), 0, UShort(p * 4), 4, 0};
  auto parse = [&](Int bad_at) {
    Byte corners[Corners];
    for (Int k = 0; k < Corners; k++) corners[k] = Byte(k % 4);
    if (bad_at >= 0) corners[bad_at] = 4;
    OutputStream out;
    Bool written = WriteCookedHull(points, 4, polygons, Corners / 4, corners, Corners, out);
    CookedData data;
    return written && ParseCooked(out.data, Long(out.size), data);
  };
  EXPECT_TRUE(parse(-1));
  for (Int at : {0, 15, 17, 31, 32, 39}) EXPECT_FALSE(parse(at)) << at;
}

// Hulls of ten 4-corner polygons over 40 corner bytes (two whole runs of four polygons and a
// tail of two): any one polygon ending past the bytes, by its start or its count, is refused by
// the writer (nothing written) and by the parser; ending exactly at the last byte is accepted, and
// the unused byte of each record is not read as part of the range.
TEST(CookedStream, HullPolygonChecksCoverEveryPolygon) {
  const Vec points[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
  constexpr Int Polygons = 10, Corners = 40;
  Byte corners[Corners];
  for (Int k = 0; k < Corners; k++) corners[k] = Byte(k % 4);
  auto polygons_with = [](Int at, UShort first, Byte count) {
    std::vector<CookedPolygon> p;
    for (Int i = 0; i < Polygons; i++) p.push_back(CookedPolygon{Vec(0, 0, 1), 0, UShort(i * 4), 4, 0xFF});
    if (at >= 0) p[size_t(at)] = CookedPolygon{Vec(0, 0, 1), 0, first, count, 0xFF};
    return p;
  };
  auto write = [&](const std::vector<CookedPolygon> &p, OutputStream &out) { return WriteCookedHull(points, 4, p.data(), Polygons, corners, Corners, out); };
  OutputStream good;
  ASSERT_TRUE(write(polygons_with(-1, 0, 0), good));
  CookedData data;
  ASSERT_TRUE(ParseCooked(good.data, Long(good.size), data));
  EXPECT_EQ(data.polygons[9].unused, 0xFF);
  const size_t polygon_bytes = 56 + 4 * 12;
  struct Case {
    UShort first;
    Byte count;
    Bool ok;
  } cases[] = {{36, 4, true}, {37, 4, false}, {0, 41, false}, {40, 1, false}, {0xFFFF, 0xFF, false}};
  for (Int at = 0; at < Polygons; at++)
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "polygon " << at << " first " << c.first << " count " << Int(c.count));
      std::vector<CookedPolygon> p = polygons_with(at, c.first, c.count);
      OutputStream out;
      EXPECT_EQ(write(p, out), c.ok);
      if (!c.ok) { EXPECT_EQ(out.size, 0); }
      Bytes stream(good.data, good.data + good.size);
      std::memcpy(&stream[polygon_bytes + size_t(at) * 20], &p[size_t(at)], 20);
      EXPECT_EQ(ParseCooked(stream.data(), Long(stream.size()), data), c.ok);
    }
}
