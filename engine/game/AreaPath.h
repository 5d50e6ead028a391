#pragma once
// AreaPath: a game area's coarse 2-D walkability grid, res x res cells of one byte in a software
// image: 255 is blocked, any other value walkable. rebuild groups the walkable cells into
// connected regions and writes each cell's region number (0 .. groups - 1) into the grid; the
// world links the regions of neighbouring areas into its path graph.
//
// Cells that touch by a side are connected; cells that touch only at a corner are connected when
// one of the two cells between them is walkable. Regions are numbered in order of first
// appearance scanning from the last row and column backwards. A byte holds at most 254 region
// numbers: the cells of any further region keep the value 254 with groups at 254, walkable but
// in no region (the world finds no node under them).
//
// links holds region adjacencies (lower region, higher region, cost 5 for a straight and 7 for a
// diagonal step, the lowest cost kept); the world reads them beside its own cross-area links.
//
// "AreaPath" chunk payload: version (variable-length unsigned, written 1), groups (1 byte), the
// grid in the engine image form, then links (32-bit count, 3-byte records). Version 0 (read only)
// holds 1024 bytes of a 32 x 32 grid (rows of 32), groups, then links. A load fails (grid and links
// emptied, changed false) on any other version, a short payload, a grid that is not a square
// software image of one byte per cell, a cell value at or above groups other than Unlabelled and
// Blocked, a link region at or above groups, or a count larger than the bytes left. changed is cleared by every load.
//
// Edits mark the grid changed; the owner rebuilds before it next reads the regions. One thread
// at a time.
#include "image/Image.h"
#include "memory/Memc.h"

namespace XN {
class File;
class WorldSettings;

struct AreaPathLink {
  Byte low, high, cost;
};
static_assert(sizeof(AreaPathLink) == 3);

class AreaPath {
 public:
  static constexpr Byte Blocked = 255, Unlabelled = 254;

  Bool changed() const { return changed_; }
  Int groups() const { return groups_; }
  Int resolution() const { return map_.size().x; }
  const Image &map() const { return map_; }
  const Memc<AreaPathLink> &links() const { return links_; }

  // A res x res grid, every cell walkable, rebuilt (one region); res below 1 empties it.
  AreaPath &create(Int res);
  AreaPath &del();
  // The grid resampled to res x res (each cell takes the nearest old one), rebuilt.
  AreaPath &resize(Int res);
  // A grid of settings.pathRes() cells whose quadrants take the nearest cells of a (low column,
  // low row), b (high column, low row), c (low column, high row) and d (high column, high row);
  // the quadrant of an absent grid is walkable. Rebuilt.
  AreaPath &createFromQuarters(const AreaPath *a, const AreaPath *b, const AreaPath *c, const AreaPath *d, const WorldSettings &settings);
  // The quarter of src of the high or low columns and rows, resampled to settings.pathRes()
  // cells (an odd side's middle line belongs to both halves), rebuilt.
  AreaPath &createFromHalf(const AreaPath &src, Bool high_x, Bool high_y, const WorldSettings &settings);

  // Labels the regions, refills links and clears changed.
  AreaPath &rebuild();

  // Sets a cell to Unlabelled (walkable) or Blocked and marks the grid changed; cells outside
  // are ignored. walkable(x, y) is false outside; allWalkable is true when no cell is blocked.
  AreaPath &walkable(Int x, Int y, Bool walkable);
  Bool walkable(Int x, Int y) const;
  Bool allWalkable() const;
  Byte cell(Int x, Int y) const;  // Blocked outside

  Bool save(File &f) const;
  Bool load(File &f);

 private:
  Byte *row(Int y) const { return map_.data() + Long(y) * map_.pitch(); }
  Bool valid() const;

  Bool changed_ = false;
  Byte groups_ = 0;
  Image map_;
  Memc<AreaPathLink> links_;
};
}  // namespace XN
