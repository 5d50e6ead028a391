/*
 * Turns a Recast compact heightfield into a flat byte record and back, with a compressed form on
 * top for storage. Packing writes the record into a memory file, rewinds it and compresses it into
 * the caller's array; unpacking runs the same steps backwards. The loader checks sizes before it
 * allocates, cell ranges while it reads and links last, because following a link relies on ranges
 * already known to fit.
 */
#include "game/PathHeightfield.h"

#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <cmath>
#include <cstring>

#include "services/ErrorExit.h"
#include "file/Compress.h"
#include "file/File.h"
#include "game/PathMeshData.h"

namespace XN {
namespace {
// Recast keeps a cell's first span index and a span's four links in 24-bit fields, so this one
// mask splits both kinds of packed word.
constexpr UInt ChfBits24 = 0xFFFFFF;

// Recast's allocator, which frees what rcFreeCompactHeightfield frees; out of memory stops.
template <typename T> T *ChfAlloc(Long count) {
  // A count of 0 still asks for one element, so a null result can only mean that memory ran out,
  // and an empty heightfield still has non-null arrays.
  void *p = rcAlloc(size_t(count > 0 ? count : 1) * sizeof(T), RC_ALLOC_PERM);
  if (!p) ErrorExit(u"Out of memory");
  return static_cast<T *>(p);
}

Bool ChfFinite(const Flt *v, Int n) {
  for (Int i = 0; i < n; i++)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Every link of every span either unconnected or into a grid cell, below that cell's count.
Bool ChfLinksValid(const rcCompactHeightfield &chf) {
  // Reads spans through each cell's index and count, so those must already lie within the span
  // count when this is called.
  for (Int y = 0; y < chf.height; y++)
    for (Int x = 0; x < chf.width; x++) {
      const rcCompactCell &c = chf.cells[x + y * chf.width];
      for (UInt i = c.index, end = c.index + c.count; i < end; i++)
        for (Int dir = 0; dir < 4; dir++) {
          // A link is not a span index but an offset within the neighbour cell: link 2 into a cell
          // with index 40 means span 42, and needs that cell's count to be at least 3.
          const Int con = rcGetCon(chf.spans[i], dir);
          if (con == RC_NOT_CONNECTED) continue;
          const Int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
          if (nx < 0 || ny < 0 || nx >= chf.width || ny >= chf.height) return false;
          if (con >= Int(chf.cells[nx + ny * chf.width].count)) return false;
        }
    }
  return true;
}
}  // namespace

void FreePathHeightfield(rcCompactHeightfield *&chf) {
  if (chf) rcFreeCompactHeightfield(chf);
  chf = nullptr;
}

void SavePathHeightfield(const rcCompactHeightfield &chf, File &f) {
  f.putVarUInt(0);
  for (Int v : {chf.width, chf.height, chf.spanCount, chf.walkableHeight, chf.walkableClimb, chf.borderSize}) f.putVarUInt(UInt(v));
  f.put(UShort(chf.maxDistance));
  f.put(UShort(chf.maxRegions));
  f.put(chf.bmin, 12);
  f.put(chf.bmax, 12);
  f.put(chf.cs);
  f.put(chf.ch);
  const Long cells = Long(chf.width) * chf.height;
  // Index 5 with count 2 becomes 0x02000005.
  for (Long i = 0; i < cells; i++) f.putUInt(UInt(chf.cells[i].index) | UInt(chf.cells[i].count) << 24);
  for (Int i = 0; i < chf.spanCount; i++) {
    const rcCompactSpan &s = chf.spans[i];
    f.put(UShort(s.y));
    f.put(UShort(s.reg));
    f.putUInt(UInt(s.con) | UInt(s.h) << 24);
  }
  f.put(chf.areas, chf.spanCount);
  f.putByte(chf.dist ? 1 : 0);
  if (chf.dist) f.put(chf.dist, Int(Long(chf.spanCount) * 2));
}

rcCompactHeightfield *LoadPathHeightfield(File &f) {
  if (f.getVarUInt() != 0) return nullptr;
  // In the order they are saved: width, height, span count, walkable height, walkable climb,
  // border size.
  UInt v[6];
  for (UInt &value : v) value = f.getVarUInt();
  UShort max_distance, max_regions;
  Flt bounds[8];  // bmin, bmax, cs, ch
  f.get(max_distance);
  f.get(max_regions);
  f.get(bounds, Int(sizeof(bounds)));
  if (!f.ok()) return nullptr;
  const Long width = v[0], height = v[1], spans = v[2];
  // The grid needs a cell besides its border on each side; indexes are 24 bits.
  if (width < 1 || height < 1 || Long(v[5]) * 2 >= width || Long(v[5]) * 2 >= height || spans > ChfBits24) return nullptr;
  // Both are stored as signed Int below, so larger values would turn negative.
  if (v[3] > 0x7FFFFFFF || v[4] > 0x7FFFFFFF) return nullptr;
  if (!ChfFinite(bounds, 8) || !(bounds[6] > 0) || !(bounds[7] > 0)) return nullptr;
  const Long cells = width * height;
  // The least that must follow: 4 bytes a cell, 8 + 1 a span (span and area) and the distance
  // marker. A 10 x 10 grid with 50 spans needs 400 + 450 + 1 = 851 bytes. The distances are
  // checked separately once their marker has been read.
  if (cells * 4 + spans * 9 + 1 > f.left()) return nullptr;

  rcCompactHeightfield *chf = rcAllocCompactHeightfield();
  if (!chf) ErrorExit(u"Out of memory");
  chf->width = Int(width);
  chf->height = Int(height);
  chf->spanCount = Int(spans);
  chf->walkableHeight = Int(v[3]);
  chf->walkableClimb = Int(v[4]);
  chf->borderSize = Int(v[5]);
  chf->maxDistance = max_distance;
  chf->maxRegions = max_regions;
  std::memcpy(chf->bmin, bounds, 12);
  std::memcpy(chf->bmax, bounds + 3, 12);
  chf->cs = bounds[6];
  chf->ch = bounds[7];
  chf->cells = ChfAlloc<rcCompactCell>(cells);
  chf->spans = ChfAlloc<rcCompactSpan>(spans);
  chf->areas = ChfAlloc<Byte>(spans);
  // A bad value only clears this flag and reading goes on, so that the heightfield is freed in one
  // place at the end.
  Bool ok = true;
  for (Long i = 0; i < cells; i++) {
    const UInt c = f.getUInt();
    chf->cells[i].index = c & ChfBits24;
    chf->cells[i].count = c >> 24;
    if (Long(c & ChfBits24) + (c >> 24) > spans) ok = false;
  }
  for (Long i = 0; i < spans; i++) {
    rcCompactSpan &s = chf->spans[i];
    UShort y, reg;
    f.get(y);
    f.get(reg);
    const UInt packed = f.getUInt();
    s.y = y;
    s.reg = reg;
    s.con = packed & ChfBits24;
    s.h = packed >> 24;
  }
  f.get(chf->areas, Int(spans));
  if (f.getByte()) {
    if (spans * 2 > f.left()) ok = false;
    else {
      chf->dist = ChfAlloc<UShort>(spans);
      f.get(chf->dist, Int(spans * 2));
    }
  }
  // The order matters: the link check runs only when the cell ranges and the reads were good.
  // Freeing also sets chf to null, which is then the result.
  if (!ok || !f.ok() || !ChfLinksValid(*chf)) FreePathHeightfield(chf);
  return chf;
}

void SetChfCompressed(const rcCompactHeightfield &chf, Mems<Byte> &dest) {
  File record, packed;
  record.writeMem(64 * 1024);
  SavePathHeightfield(chf, record);
  packed.writeMem(64 * 1024);
  // Both files are rewound after writing, since the next step reads them from the first byte.
  if (!record.ok() || !record.pos(0) || !Compress(record, packed, COMPRESS_LZMA, 4) || !packed.pos(0)) ErrorExit(u"SetChfCompressed");
  dest.setNum(Int(packed.size()));
  if (!packed.get(dest.data(), dest.elms())) ErrorExit(u"SetChfCompressed");
}

rcCompactHeightfield *UnpackPathHeightfield(const Mems<Byte> &packed) {
  File src(packed.data(), packed.elms()), record;
  if (!Decompress(src, record, true, PathHeightfieldMaxBytes) || !record.pos(0)) return nullptr;
  return LoadPathHeightfield(record);
}
}  // namespace XN
