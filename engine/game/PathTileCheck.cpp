// The check of Detour tile data read from a file, before Detour indexes with it.
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstring>

#include "game/PathBuild.h"
#include "game/PathWorld.h"

namespace XN {
namespace {
Long TileAlign4(Long x) { return (x + 3) & ~3ll; }

// Negative counts must be refused before TileSize and the loops use them.
Bool TileHeaderFits(const dtMeshHeader &h) {
  for (Int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount, h.detailTriCount, h.bvNodeCount})
    if (count < 0) return false;
  // Polygon corners are 16-bit vertex indices, which bounds vertCount. One detail mesh per polygon
  // lets TilePolysFit index both arrays with the same i.
  if (h.polyCount > PathWorldMaxPolys || h.vertCount > 0xFFFF || h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount) return false;
  for (Flt v : {h.walkableHeight, h.walkableRadius, h.walkableClimb})
    if (!std::isfinite(v) || v < 0) return false;
  return true;
}

// Summed in 64 bits, so large counts from the file cannot wrap round to a matching size.
Long TileSize(const dtMeshHeader &h) {
  return TileAlign4(sizeof(dtMeshHeader)) + TileAlign4(12ll * h.vertCount) + TileAlign4(Long(sizeof(dtPoly)) * h.polyCount) +
         TileAlign4(Long(sizeof(dtLink)) * h.maxLinkCount) + TileAlign4(Long(sizeof(dtPolyDetail)) * h.detailMeshCount) +
         TileAlign4(12ll * h.detailVertCount) + TileAlign4(4ll * h.detailTriCount) + TileAlign4(Long(sizeof(dtBVNode)) * h.bvNodeCount) +
         TileAlign4(Long(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

// Also room for the links Detour makes: one per polygon edge, two more per edge on the border.
Bool TilePolysFit(const dtMeshHeader &h, const dtPoly *polys, const dtPolyDetail *details, const Byte *tris) {
  Long links = 0;
  for (Int i = 0; i < h.polyCount; i++) {
    const dtPoly &p = polys[i];
    if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) return false;
    for (Int k = 0; k < p.vertCount; k++) {
      if (p.verts[k] >= h.vertCount) return false;
      const UShort nei = p.neis[k];
      // A triangle with one border edge needs 1 + 1 + 3 = 5 links.
      links += nei & DT_EXT_LINK ? 3 : 1;
      // An inner neighbour is stored as its index plus one, 0 meaning none: with 10 polygons, 10
      // names the last and 11 is refused.
      if (nei && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount) return false;
    }
    const dtPolyDetail &d = details[i];
    if (Long(d.vertBase) + d.vertCount > h.detailVertCount || Long(d.triBase) + d.triCount > h.detailTriCount) return false;
    // Each triangle takes four bytes, the first three being corners. These count the polygon's own
    // corners first, then its detail vertices: 4 and 2 allow 0 to 5.
    for (Long t = d.triBase; t < Long(d.triBase) + d.triCount; t++)
      for (Int k = 0; k < 3; k++)
        if (tris[t * 4 + k] >= p.vertCount + d.vertCount) return false;
  }
  return links <= h.maxLinkCount;
}

Bool TileNodesFit(const dtMeshHeader &h, const dtBVNode *nodes) {
  for (Int i = 0; i < h.bvNodeCount; i++) {
    const Int n = nodes[i].i;
    // A node holds a polygon index or, when negative, how many nodes to skip forward. The skip may
    // land just past the end but no further: among 10 nodes, node 8 may hold -2 but not -3.
    if (n >= 0 ? n >= h.polyCount : Long(i) - n > h.bvNodeCount) return false;
  }
  return true;
}
}  // namespace

Bool PathTileFits(const Byte *data, Int size) {
  dtMeshHeader h;
  if (!data || size < Int(sizeof(h))) return false;
  std::memcpy(&h, data, sizeof(h));
  // The order matters: the counts are checked before the size is computed from them, and the size
  // must match exactly before any pointer into the data is formed.
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || !TileHeaderFits(h) || TileSize(h) != size) return false;
  // The parts in Detour's order; each start is 4-byte aligned within the data.
  const Byte *p = data + TileAlign4(sizeof(dtMeshHeader)) + TileAlign4(12ll * h.vertCount);
  const dtPoly *polys = reinterpret_cast<const dtPoly *>(p);
  // The links are stepped over unread, as Detour sets them up itself when the tile is added.
  p += TileAlign4(Long(sizeof(dtPoly)) * h.polyCount) + TileAlign4(Long(sizeof(dtLink)) * h.maxLinkCount);
  const dtPolyDetail *details = reinterpret_cast<const dtPolyDetail *>(p);
  p += TileAlign4(Long(sizeof(dtPolyDetail)) * h.detailMeshCount) + TileAlign4(12ll * h.detailVertCount);
  const Byte *tris = p;
  p += TileAlign4(4ll * h.detailTriCount);
  return TilePolysFit(h, polys, details, tris) && TileNodesFit(h, reinterpret_cast<const dtBVNode *>(p));
}
}  // namespace XN
