// PathMesh::create: the area's geometry rasterised into Recast's compact heightfield, then the
// base tile.
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "services/ErrorExit.h"
#include "game/PathBuild.h"
#include "game/PathMesh.h"
#include "game/PathMeshData.h"
#include "game/PathSettings.h"
#include "geometry/Box.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr Int PathMaxCellsPerSide = 65536;

// Whether the two spans leave room for a walker and differ in floor by at most the climb.
Bool SpansLinked(const rcCompactSpan &a, const rcCompactSpan &b, Int walkable_height, Int walkable_climb) {
  // The shared gap runs from the higher floor to the lower ceiling. Spans at y 10 with h 20 and y
  // 12 with h 10 share 12 to 22, a gap of 10, with floors 2 apart.
  const Int bot = std::max<Int>(a.y, b.y), top = std::min<Int>(a.y + a.h, b.y + b.h);
  return top - bot >= walkable_height && std::abs(Int(b.y) - Int(a.y)) <= walkable_climb;
}

// Removes the spans of area 0 in place: the kept spans move down in their order (with their
// areas and distances), each cell's first index and count follow, then every kept span's links
// are found again among the kept spans of its neighbour cells.
void DropUnwalkableSpans(rcCompactHeightfield &chf) {
  // Counting first allows an early return that leaves the existing links untouched when nothing
  // has to go.
  Int kept = 0;
  for (Int i = 0; i < chf.spanCount; i++) kept += chf.areas[i] != RC_NULL_AREA;
  if (kept == chf.spanCount) return;
  const Int cells = chf.width * chf.height;
  UInt write = 0;
  for (Int c = 0; c < cells; c++) {
    // The old range is read before the index is overwritten on the next line.
    const UInt first = chf.cells[c].index, end = first + chf.cells[c].count;
    chf.cells[c].index = write;
    for (UInt i = first; i < end; i++)
      if (chf.areas[i] != RC_NULL_AREA) {
        // Copying in place works because cells hold their spans in ascending order, so write never
        // passes i and no unread span is overwritten.
        chf.spans[write] = chf.spans[i];
        chf.areas[write] = chf.areas[i];
        if (chf.dist) chf.dist[write] = chf.dist[i];
        write++;
      }
    chf.cells[c].count = write - chf.cells[c].index;
  }
  chf.spanCount = kept;
  // Links are offsets within the neighbour cell, so a removed span shifts those above it. This
  // needs a second pass, after every cell has its final index and count.
  for (Int y = 0; y < chf.height; y++)
    for (Int x = 0; x < chf.width; x++) {
      const rcCompactCell &c = chf.cells[x + y * chf.width];
      for (UInt i = c.index, end = c.index + c.count; i < end; i++)
        for (Int dir = 0; dir < 4; dir++) {
          Int link = RC_NOT_CONNECTED;
          const Int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
          if (nx >= 0 && ny >= 0 && nx < chf.width && ny < chf.height) {
            const rcCompactCell &n = chf.cells[nx + ny * chf.width];
            // A link has 6 bits and the value 63 means unconnected, so only offsets 0 to 62 can be
            // stored.
            for (UInt k = 0; k < n.count && k < UInt(RC_NOT_CONNECTED); k++)
              if (SpansLinked(chf.spans[i], chf.spans[n.index + k], chf.walkableHeight, chf.walkableClimb)) {
                link = Int(k);
                break;
              }
          }
          // Written for all four directions even without a match, which clears the link from
          // before the removal.
          rcSetCon(chf.spans[i], dir, link);
        }
    }
}
}  // namespace

// Radius and height round up so the walker never gets less room than asked for, while climb rounds
// down so it never steps higher. With cs and ch 0.25, radius 0.4 gives 2 cells, height 1.8 gives
// 8, climb 0.6 gives 2, the border is 5 and the longest edge 48.
PathBuildConfig MakePathBuildConfig(Flt cs, Flt ch, Flt agent_radius, Flt agent_height, Flt max_climb) {
  PathBuildConfig c;
  c.cs = cs;
  c.ch = ch;
  c.walkable_radius = Int(std::ceil(agent_radius / cs));
  c.walkable_height = Int(std::ceil(agent_height / ch));
  c.walkable_climb = Int(std::floor(max_climb / ch));
  c.border = c.walkable_radius + 3;
  c.max_edge_len = Int(12 / cs);
  return c;
}

Bool PathMesh::create(const MeshBase &mesh, const VecI2 &cell, const PathSettings &settings) {
  del();
  const Flt area = settings.areaSize();
  // The area is cut into a whole number of cells and the cell size follows from it, so
  // neighbouring areas meet exactly on a cell edge. Area 10 with cell size 0.3 gives 33 cells of
  // about 0.303.
  const Long cells = std::max<Long>(1, std::llround(Dbl(area) / settings.cellSize()));
  if (!(cells <= PathMaxCellsPerSide)) return false;
  const Int n = Int(cells);
  const Flt cs = area / n;
  const PathBuildConfig config = MakePathBuildConfig(cs, settings.cellHeight(), settings.agentRadius(), settings.agentHeight(), settings.maxClimb());
  // The side limit is applied again here because the border adds cells on both sides.
  if (!(Long(config.walkable_height) < 0x10000 && n + 2ll * config.border <= PathMaxCellsPerSide)) return false;

  // One triangle list: the triangles, then each quad as corners (0, 1, 3) and (3, 1, 2).
  const Int tris = mesh.triCount + 2 * mesh.quadCount;
  std::vector<Int> indices;
  std::vector<Byte> areas;
  indices.reserve(size_t(tris) * 3);
  areas.reserve(tris);
  for (Int i = 0; i < mesh.triCount; i++) {
    indices.insert(indices.end(), {mesh.triVertices[i].x, mesh.triVertices[i].y, mesh.triVertices[i].z});
    areas.push_back(mesh.triFlag ? mesh.triFlag[i] : 1);
  }
  for (Int i = 0; i < mesh.quadCount; i++) {
    const VecI4 &q = mesh.quadVertices[i];
    indices.insert(indices.end(), {q.x, q.y, q.w, q.w, q.y, q.z});
    const Byte flag = mesh.quadFlag ? mesh.quadFlag[i] : 1;
    areas.insert(areas.end(), {flag, flag});
  }
  // Too steep (or without a normal): not walkable. Upward faces have the engine's winding.
  const Flt min_up = std::cos(settings.maxSlope());
  // Must come before the positions are read below. The unsigned comparison also catches negative
  // indexes, which become very large.
  for (Int i : indices)
    if (UInt(i) >= UInt(mesh.vertexCount)) return false;
  for (Int t = 0; t < tris; t++) {
    const Vec &a = mesh.position[indices[t * 3]], &b = mesh.position[indices[t * 3 + 1]], &c = mesh.position[indices[t * 3 + 2]];
    Vec normal = Cross(a - c, b - a);
    // The negated comparisons also catch NaN. Such a triangle is still rasterised, so it remains
    // solid and only loses its walkable area.
    if (!(normal.normalize() > 0) || !(normal.y >= min_up)) areas[t] = RC_NULL_AREA;
  }

  Box box;
  box.from(mesh);
  const Flt border = config.border * cs;
  // The border widens the box on x and z, and cell.y counts along z. For cell.x 2, area 10, cs
  // 0.25 and border 5, x runs from 18.75 to 31.25, which is the 40 + 2 * 5 cells of grid.
  const Flt bmin[3] = {cell.x * area - border, box.min.y, cell.y * area - border};
  const Flt bmax[3] = {cell.x * area + area + border, box.max.y, cell.y * area + area + border};
  const Int grid = n + 2 * config.border;

  rcContext ctx(false);
  rcHeightfield *solid = rcAllocHeightfield();
  if (!solid) ErrorExit(u"Out of memory");
  PathMeshData &d = *data_;
  d.heightfield = rcAllocCompactHeightfield();
  if (!d.heightfield) ErrorExit(u"Out of memory");
  Bool ok = rcCreateHeightfield(&ctx, *solid, grid, grid, bmin, bmax, cs, config.ch) &&
            rcRasterizeTriangles(&ctx, mesh.position ? &mesh.position->x : nullptr, mesh.vertexCount, indices.data(), areas.data(), tris, *solid, config.walkable_climb);
  if (ok) {
    // This filter can make spans walkable again, so it has to run before the ledge filter, whose
    // result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&ctx, config.walkable_climb, *solid);
    rcFilterLedgeSpans(&ctx, config.walkable_height, config.walkable_climb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, config.walkable_height, *solid);
    ok = rcBuildCompactHeightfield(&ctx, config.walkable_height, config.walkable_climb, *solid, *d.heightfield);
  }
  rcFreeHeightField(solid);
  if (ok && config.walkable_radius > 0) {
    // Erosion gives area 0 to spans closer to an edge than the radius; the next step removes them
    // with the other unwalkable ones, which shrinks the copies and records made later.
    ok = rcErodeWalkableArea(&ctx, config.walkable_radius, *d.heightfield);
    if (ok) DropUnwalkableSpans(*d.heightfield);
  }
  if (!ok) {
    del();
    return false;
  }
  // Set before the tile build, which writes the cell into the tile's header.
  d.x = cell.x;
  d.y = cell.y;
  d.heightfield->cs = cs;
  d.heightfield->ch = config.ch;
  d.heightfield->borderSize = config.border;  // so the tile build leaves the border out of the tile
  // The base tile was deleted at the start, so a count of 0 runs a full build here instead of
  // returning the existing tile.
  return BuildPathTile(d, nullptr, 0, settings.agentRadius(), settings.agentHeight(), settings.maxClimb());
}
}  // namespace XN
