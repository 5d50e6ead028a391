// PathWorld::draw: the tiles' polygons and edges for debugging, through immediate drawing. The
// tiles' own positions are drawn with the main shader's "Draw3DColObj", which places them by the
// single object matrix: the identity moved up by the height offset.
#include <recastnavigation/DetourNavMesh.h>

#include "game/PathWorld.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
// Corner k of a detail triangle: a polygon corner, or a detail vertex after them.
Vec DetailCorner(const dtMeshTile &tile, const dtPoly &poly, const dtPolyDetail &detail, Byte k) {
  const Flt *v = k < poly.vertCount ? &tile.verts[poly.verts[k] * 3] : &tile.detailVerts[(detail.vertBase + k - poly.vertCount) * 3];
  return Vec(v[0], v[1], v[2]);
}

// Squared distance in x and z from p to the line through a and b (to a when they meet).
Flt DrawLineDist2(const Vec &p, const Vec &a, const Vec &b) {
  const Flt dx = b.x - a.x, dz = b.z - a.z, px = p.x - a.x, pz = p.z - a.z, len2 = dx * dx + dz * dz;
  if (!(len2 > 0)) return px * px + pz * pz;
  const Flt cross = px * dz - pz * dx;
  return cross * cross / len2;
}

// Whether polygon edge e leads to another polygon (inside the tile, or a link across its border).
Bool EdgeShared(const dtMeshTile &tile, const dtPoly &poly, Int e) {
  const UShort nei = poly.neis[e];
  if (!(nei & DT_EXT_LINK)) return nei != 0;
  for (UInt l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next)
    if (tile.links[l].edge == e && tile.links[l].ref) return true;
  return false;
}

void DrawTileFaces(const dtMeshTile &tile, Byte alpha, ShaderTech *tech) {
  VtxInd::shader(tech);
  VtxInd::setType(VTX_3D_COLOR, 0);
  for (Int i = 0; i < tile.header->polyCount; i++) {
    const dtPoly &poly = tile.polys[i];
    const Byte area = poly.getArea();
    if (poly.getType() != DT_POLYTYPE_GROUND || (area != 1 && area != 2)) continue;
    const Color color = area == 1 ? Color(0, 255, 0, alpha) : Color(0, 192, 255, alpha);
    const dtPolyDetail &detail = tile.detailMeshes[i];
    for (Int t = 0; t < detail.triCount; t++) {
      const Byte *tri = &tile.detailTris[(detail.triBase + t) * 4];
      auto *v = static_cast<Vtx3DCol *>(VtxInd::addVtx(3));
      if (!v) return;
      for (Int k = 0; k < 3; k++) v[k] = {DetailCorner(tile, poly, detail, tri[k]), color};
    }
  }
  VtxInd::end();
}

void DrawTileEdges(const dtMeshTile &tile, ShaderTech *tech, const Color &outer, const Color &inner) {
  VtxInd::shader(tech);
  for (Int i = 0; i < tile.header->polyCount; i++) {
    const dtPoly &poly = tile.polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND) continue;
    const dtPolyDetail &detail = tile.detailMeshes[i];
    for (Int e = 0; e < poly.vertCount; e++) {
      const Color &color = EdgeShared(tile, poly, e) ? inner : outer;
      if (!color.a) continue;
      const Flt *a = &tile.verts[poly.verts[e] * 3], *b = &tile.verts[poly.verts[(e + 1) % poly.vertCount] * 3];
      const Vec va(a[0], a[1], a[2]), vb(b[0], b[1], b[2]);
      for (Int t = 0; t < detail.triCount; t++) {
        const Byte *tri = &tile.detailTris[(detail.triBase + t) * 4];
        for (Int k = 0; k < 3; k++) {
          const Vec p = DetailCorner(tile, poly, detail, tri[k]), q = DetailCorner(tile, poly, detail, tri[(k + 1) % 3]);
          if (DrawLineDist2(p, va, vb) < 1e-4f && DrawLineDist2(q, va, vb) < 1e-4f) VtxInd::line3DColor(color, p, q);
        }
      }
    }
  }
  VtxInd::end();  // the lines are drawn before the next tile's faces change the primitive
}
}  // namespace

void PathWorld::draw(Byte faces_alpha, Flt height, const Color &outer, const Color &inner) {
  update();
  if (!nav_mesh_) return;
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, height, 0)));
  ShaderTech *tech = VtxIndTechFinder ? VtxIndTechFinder("Draw3DColObj") : nullptr;
  const dtNavMesh &nav = *nav_mesh_;
  for (Int i = 0; i < nav.getMaxTiles(); i++) {
    const dtMeshTile &tile = *nav.getTile(i);
    if (!tile.header) continue;
    if (faces_alpha) DrawTileFaces(tile, faces_alpha, tech);
    if (outer.a || inner.a) DrawTileEdges(tile, tech, outer, inner);
  }
}
}  // namespace XN
