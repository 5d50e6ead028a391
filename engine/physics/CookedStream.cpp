// CookedStream: the cooked-geometry forms, written and parsed.
#include "physics/CookedStream.h"

#include <cstring>

#include "geometry/Tri.h"
#include "mesh/MeshBase.h"
#include "physics/backend/Streams.h"

namespace XN {
namespace {
constexpr UInt CookedChunkMagic = 0x01454349;

// Reads the stream front to back; every read checks the bytes left first.
struct CookedReader {
  // at does not pass end: a read that would go too far fails and leaves at where it was, so
  // another form can be tried from the same place.
  const Byte *at, *end;
  Bool take(Ptr dest, Long n) {
    if (n < 0 || n > end - at) return false;
    std::memcpy(dest, at, size_t(n));
    at += n;
    return true;
  }
  Bool u32(UInt &v) { return take(&v, 4); }
  Bool skip(Long n) {
    if (n < 0 || n > end - at) return false;
    at += n;
    return true;
  }
  Bool tag(const char *t) {
    if (end - at < 4 || std::memcmp(at, t, 4)) return false;
    at += 4;
    return true;
  }
  Bool expect(UInt value) {
    UInt v;
    return u32(v) && v == value;
  }
  // Divides the bytes left instead of multiplying the count, so a huge count cannot overflow. With
  // 100 bytes left and 12-byte elements, 8 fit and 9 do not.
  Bool fits(Long count, Long elm_size) const { return count >= 0 && count <= (end - at) / elm_size; }
};

// A count of 1 .. max read as a signed Int.
Bool CookedCount(CookedReader &r, Int &count, Int max = 0x7FFFFFFF) {
  UInt v;
  // A value above 0x7FFFFFFF turns negative as an Int and is refused with zero.
  if (!r.u32(v) || Int(v) <= 0 || Int(v) > max) return false;
  count = Int(v);
  return true;
}

// True when every polygon ends (first + count) within the index bytes. Four polygons at a time
// without a branch each: the 32-bit words holding first and count (offset 16 of each 20-byte
// record) are lanes 0 to 3 of the four 16-byte blocks from the first one on, picked by masks.
Bool CookedPolygonsWithin(const CookedPolygon *p, Int n, Int bytes) {
  using EndLanes = Int __attribute__((vector_size(16)));
  // The word of polygon k lies 20 x k bytes from here, which is lane k of block k: for k = 3, 60 =
  // 48 + 12. Four blocks cover bytes 16 to 79 of the 80 in a group, so the last group does not
  // read past its records.
  const Byte *words = reinterpret_cast<const Byte *>(p) + offsetof(CookedPolygon, first);
  EndLanes over = {}, lane[4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
  EndLanes limit = {bytes, bytes, bytes, bytes};
  Int i = 0;
  for (; i + 4 <= n; i += 4, words += 4 * sizeof(CookedPolygon)) {
    EndLanes w = {};
    for (Int k = 0; k < 4; k++) {
      EndLanes block;
      std::memcpy(&block, words + k * 16, 16);
      w |= block & lane[k];
    }
    // The low 16 bits are first and the next 8 are count: 0x00040006 gives 6 + 4 = 10. The 0xFF
    // mask also removes the top byte and the sign bits that the shift brings in.
    EndLanes end = (w & 0xFFFF) + (w >> 16 & 0xFF);
    over |= end > limit;
  }
  Int any = over[0] | over[1] | over[2] | over[3];
  // Handles the up to three polygons left over after the groups of four.
  for (; i < n; i++) any |= Int(p[i].first) + p[i].count > bytes;
  return !any;
}

Bool CookedPositions(CookedReader &r, Int vertices, CookedData &out) {
  // Tested before setNum, so a false count cannot cause an allocation larger than the stream
  // justifies.
  if (!r.fits(vertices, 12)) return false;
  out.positions.setNum(vertices);
  r.take(out.positions.data(), Long(vertices) * 12);
  // Any infinite or NaN component (all exponent bits set), checked over every float without a
  // branch each.
  const Byte *bytes = reinterpret_cast<const Byte *>(out.positions.data());
  UInt bad = 0;
  for (Long k = 0, n = Long(vertices) * 3; k < n; k++) {
    UInt bits;
    std::memcpy(&bits, bytes + k * 4, 4);
    bad |= UInt((bits & 0x7F800000u) == 0x7F800000u);
  }
  return !bad;
}

// Copies n indices of type From at at into out as type To; false when one is not below
// vertices (checked over them all without a branch each).
template <typename From, typename To> Bool CookedIndexRun(const Byte *at, Long n, UInt vertices, Byte *out) {
  UInt over = 0;
  for (Long k = 0; k < n; k++) {
    From v;
    // memcpy is used because the indices may start at an unaligned address.
    std::memcpy(&v, at + k * Long(sizeof(From)), sizeof(From));
    over |= UInt(UInt(v) >= vertices);
    To t = To(v);
    std::memcpy(out + k * Long(sizeof(To)), &t, sizeof(To));
  }
  return !over;
}

// Reads 3 x tris indices of the given width into out's 16- or 32-bit list, each below vertices.
Bool CookedIndices(CookedReader &r, Int tris, Int width, Int vertices, CookedData &out) {
  Long n = Long(tris) * 3;
  if (!r.fits(n, width)) return false;
  out.triangles = tris;
  out.indices16 = width < 4;
  // The list is sized in bytes. 8-bit indices are widened to 16, so 10 triangles take 30 bytes in
  // the stream and 60 here.
  out.indices.setNum(Int(n * (out.indices16 ? 2 : 4)));
  const Byte *at = r.at;
  r.at += n * width;
  Byte *to = out.indices.data();
  if (width == 1) return CookedIndexRun<Byte, UShort>(at, n, UInt(vertices), to);
  if (width == 2) return CookedIndexRun<UShort, UShort>(at, n, UInt(vertices), to);
  return CookedIndexRun<UInt, UInt>(at, n, UInt(vertices), to);
}

Bool ParseMesh(CookedReader &r, UInt version, CookedData &out) {
  UInt flags;
  Int vertices, tris;
  if (version != 1 && version != 9 && version != 12) return false;
  if (!r.u32(flags) || !r.skip(version == 1 ? 12 : 4) || !CookedCount(r, vertices) || !CookedCount(r, tris)) return false;
  if (!CookedPositions(r, vertices, out)) return false;
  // The width bits moved between versions: flag 8 means 8-bit indices in version 1 but 16-bit ones
  // in versions 9 and 12.
  Int width = version == 1 ? (flags & 8 ? 1 : flags & 0x10 ? 2 : 4) : (flags & 4 ? 1 : flags & 8 ? 2 : 4);
  out.type = 3;
  return CookedIndices(r, tris, width, vertices, out);
}

Bool ChunkHeader(CookedReader &r, const char *tag, UInt &version) { return r.expect(CookedChunkMagic) && r.tag(tag) && r.u32(version); }

// "CVXM" 3: triangles of 8-bit indices, kept as 3-corner polygons.
Bool ParseHull3(CookedReader &r, CookedData &out) {
  UInt clhl, cvhl;
  Int vertices, tris;
  if (!r.skip(4) || !ChunkHeader(r, "CLHL", clhl) || clhl != 0 || !ChunkHeader(r, "CVHL", cvhl) || cvhl != 5) return false;
  if (!CookedCount(r, vertices, CookedHullVertexMax) || !CookedCount(r, tris) || !r.skip(16)) return false;
  // A polygon's first has only 16 bits. 21846 triangles are the most allowed: 65538 corners, the
  // last triangle starting at 65535.
  if (!CookedPositions(r, vertices, out) || !r.skip(4) || !r.fits(Long(tris) * 3, 1) || Long(tris) * 3 > 0xFFFF + 3) return false;
  out.corners.setNum(tris * 3);
  r.take(out.corners.data(), Long(tris) * 3);
  out.polygons.setNum(tris);
  for (Int t = 0; t < tris; t++) {
    const Byte *c = &out.corners[t * 3];
    // Must come before the normal is computed, since the corners index positions there.
    if (c[0] >= vertices || c[1] >= vertices || c[2] >= vertices) return false;
    CookedPolygon &p = out.polygons[t];
    p.normal = GetNormal(out.positions[c[0]], out.positions[c[1]], out.positions[c[2]]);
    // Chooses d so that Dot(normal, point) + d is 0 on the plane: normal (0, 0, 1) through z = 2
    // gives d = -2.
    p.d = -Dot(p.normal, out.positions[c[0]]);
    p.first = UShort(t * 3);
    p.count = 3;
    p.unused = 0;
  }
  out.type = 2;
  return true;
}

Bool ParseHull13(CookedReader &r, CookedData &out) {
  UInt clhl, cvhl;
  Int vertices, polygons, bytes;
  // Both chunks must carry the same version, either 6 or 7.
  if (!r.skip(4) || !ChunkHeader(r, "CLHL", clhl) || (clhl != 6 && clhl != 7) || !ChunkHeader(r, "CVHL", cvhl) || cvhl != clhl) return false;
  if (!CookedCount(r, vertices, CookedHullVertexMax) || !r.skip(4) || !CookedCount(r, polygons) || !CookedCount(r, bytes)) return false;
  // Version 6 has two more bytes between the positions and the polygons; version 7 has none.
  if (!CookedPositions(r, vertices, out) || (clhl == 6 && !r.skip(2))) return false;
  // Checks both tables together before either is allocated, so the two takes below cannot run
  // short and their results are not tested.
  if (!r.fits(polygons, 20) || !r.fits(Long(polygons) * 20 + bytes, 1)) return false;
  out.polygons.setNum(polygons);
  r.take(out.polygons.data(), Long(polygons) * 20);
  out.corners.setNum(bytes);
  r.take(out.corners.data(), bytes);
  // Every polygon inside the corner bytes, and every corner below the vertex count, found by the
  // largest corner (no branch per element).
  using CornerLanes = Byte __attribute__((vector_size(16)));
  CornerLanes lanes = {};
  Int k = 0;
  // With 35 corner bytes this covers two blocks of 16, and the loop after the lanes are merged
  // covers the last 3.
  for (; k + 16 <= bytes; k += 16) {
    CornerLanes c;
    std::memcpy(&c, out.corners.data() + k, 16);
    lanes = c > lanes ? c : lanes;
  }
  Byte top = 0;
  for (Int l = 0; l < 16; l++) top = lanes[l] > top ? lanes[l] : top;
  for (; k < bytes; k++) top = out.corners[k] > top ? out.corners[k] : top;
  if (!CookedPolygonsWithin(out.polygons.data(), polygons, bytes) || top >= vertices) return false;
  out.type = 2;
  return true;
}
}  // namespace

void CookedData::del() {
  type = 0;
  positions.del();
  triangles = 0;
  indices16 = false;
  indices.del();
  polygons.del();
  corners.del();
}

// k counts corners through the whole list, so triangle t has 3t to 3t + 2. The list is stored as
// bytes, hence the memcpy.
UInt CookedData::index(Int k) const {
  if (indices16) {
    UShort v;
    std::memcpy(&v, indices.data() + Long(k) * 2, 2);
    return v;
  }
  UInt v;
  std::memcpy(&v, indices.data() + Long(k) * 4, 4);
  return v;
}

Int CookedData::triangleCount() const {
  if (type == 3) return triangles;
  Int n = 0;
  // A polygon of 6 corners makes 4 triangles. One with fewer than 3 makes none, and the test keeps
  // it from lowering the sum.
  for (const CookedPolygon &p : polygons)
    if (p.count > 2) n += p.count - 2;
  return n;
}

void CookedData::toMesh(MeshBase &mesh) const {
  Int tris = triangleCount();
  mesh.create(positions.elms(), 0, tris, 0, MESH_CORE);
  Copy(mesh.position, positions.data(), positions.elms() * Int(sizeof(Vec)));
  if (type == 3) {
    for (Int t = 0; t < tris; t++) mesh.triVertices[t] = VecI(Int(index(t * 3)), Int(index(t * 3 + 1)), Int(index(t * 3 + 2)));
    return;
  }
  Int t = 0;
  // Each polygon becomes a fan around its first corner: first 10 and count 5 give corners (10, 11,
  // 12), (10, 12, 13) and (10, 13, 14). That is count - 2 triangles, which must agree with
  // triangleCount because the mesh was sized by it.
  for (const CookedPolygon &p : polygons)
    for (Int j = 0; j + 2 < p.count; j++)
      mesh.triVertices[t++] = VecI(corners[p.first], corners[p.first + j + 1], corners[p.first + j + 2]);
}

Bool ParseCooked(const Byte *data, Long size, CookedData &out) {
  out.del();
  // Null data or a size of 0 or less gives an empty range, so the first read fails and the answer
  // is false.
  CookedReader r{data, data + (data && size > 0 ? size : 0)};
  UInt version;
  Bool ok = false;
  if (r.expect(CookedMagic)) {
    if (r.tag("MESH"))
      ok = r.u32(version) && ParseMesh(r, version, out);
    else if (r.tag("CVXM"))
      ok = r.u32(version) && (version == 3 ? ParseHull3(r, out) : version == 13 && ParseHull13(r, out));
  }
  // The parsers may stop with out half filled; clearing it here means a failed parse leaves
  // nothing behind.
  if (!ok) out.del();
  return ok;
}

// Judges by the header alone whether data is already in the form the writers below produce,
// answering with the same type numbers as CookedData (3 mesh, 2 hull) or 0. The counts and
// contents are not checked.
Int CookedCurrentType(const Byte *data, Long size) {
  static const UInt mesh[] = {CookedMagic, 0x4853454D, 12};
  static const UInt hull[] = {CookedMagic, 0x4D585643, 13};
  static const UInt clhl[] = {CookedChunkMagic, 0x4C484C43, 7};
  if (!data || size < 12) return 0;
  if (!std::memcmp(data, mesh, 12)) return 3;
  // 28 bytes are the 12 of the first header, a 4-byte word that is not compared, and the 12 of the
  // chunk header at offset 16.
  return size >= 28 && !std::memcmp(data, hull, 12) && !std::memcmp(data + 16, clhl, 12) ? 2 : 0;
}

namespace {
struct CookedWriter {
  Backend::OutputStream &out;
  Bool ok = true;
  void bytes(CPtr p, Long n) {
    // Once a write comes up short ok stays false and later calls write nothing, so callers test it
    // once at the end.
    if (ok && n > 0) ok = Long(out.write(p, UInt(n))) == n;
  }
  void u32(UInt v) { bytes(&v, 4); }
  void tag(const char *t) { bytes(t, 4); }
};
}  // namespace

Bool WriteCookedMesh(const Vec *positions, Int vertices, CPtr indices, Int tris, Bool indices16, Backend::OutputStream &out) {
  // The size limit counts 12 bytes per triangle even for 16-bit indices. Those can address at most
  // 0x10000 vertices.
  if (vertices <= 0 || tris <= 0 || Long(vertices) * 12 + Long(tris) * 12 > 0x7FFF0000 || (indices16 && vertices > 0x10000)) return false;
  CookedWriter w{out};
  w.u32(CookedMagic);
  w.tag("MESH");
  w.u32(12);
  // 8 is the bit ParseMesh reads as 16-bit indices in version 12, and 0 stands for 32-bit ones.
  w.u32(indices16 ? 8 : 0);
  w.u32(0);
  w.u32(UInt(vertices));
  w.u32(UInt(tris));
  w.bytes(positions, Long(vertices) * 12);
  w.bytes(indices, Long(tris) * 3 * (indices16 ? 2 : 4));
  return w.ok;
}

Bool WriteCookedHull(const Vec *positions, Int vertices, const CookedPolygon *polygons, Int polygon_count, const Byte *corners, Int corner_count, Backend::OutputStream &out) {
  if (vertices <= 0 || vertices > CookedHullVertexMax || polygon_count <= 0 || corner_count <= 0) return false;
  // Applies the same range test as ParseHull13, so polygons that reach beyond the corner bytes are
  // refused before anything is written.
  if (!CookedPolygonsWithin(polygons, polygon_count, corner_count)) return false;
  CookedWriter w{out};
  w.u32(CookedMagic);
  w.tag("CVXM");
  w.u32(13);
  w.u32(0);
  // Both chunks get version 7, for which ParseHull13 expects no extra bytes after the positions.
  for (const char *t : {"CLHL", "CVHL"}) {
    w.u32(CookedChunkMagic);
    w.tag(t);
    w.u32(7);
  }
  w.u32(UInt(vertices));
  // ParseHull13 skips this word between the vertex and polygon counts, so it has to be present.
  w.u32(0);
  w.u32(UInt(polygon_count));
  w.u32(UInt(corner_count));
  w.bytes(positions, Long(vertices) * 12);
  w.bytes(polygons, Long(polygon_count) * 20);
  w.bytes(corners, corner_count);
  return w.ok;
}
}  // namespace XN
