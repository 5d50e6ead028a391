#pragma once
// Blocks: the voxel terrain of one square area. A stack of horizontal layers of R x R cells
// (R = resolution), each cell a byte naming a block type (0 = empty); each block type names
// three palette entries (top, side, bottom); the palette holds counted material references
// (entry 0 the null material, at most 255 entries). A block is addressed by (x, y, z): x and z
// in 0 .. R-1 (column x, row z of a layer) and y the layer's key (any Int); one block is one
// unit of the area's local space, and with a sub-division s > 1 the mesh builder treats each
// block as s x s x s sub-cells of 1/s units.
//
// Owns: the layers (sorted by ascending key, keys unique, each with its cells, its physics part
// and its static actor), the palette, the types and the rendered mesh (level 0, one part per
// palette entry from 1 up: part i shows entry i + 1). Layers appear on demand as blocks are
// set and disappear only through removeEmptyLayers or del; edits never rebuild the mesh or the
// physics: the caller rebuilds the changed rectangle (build, buildPhysics).
//
// Stored forms (game/BlocksFile.cpp; little-endian through File):
//   save/load   version 1 (variable-length unsigned), R and s (variable-length unsigned), the
//               palette (its version 1, a count byte, each entry's identifier in compact form,
//               as the heightmap's), the types (variable-length unsigned count, 3 bytes each),
//               the built byte (1: the physics parts and the mesh follow), the layer count
//               (variable-length unsigned), per layer its version 0 (variable-length unsigned),
//               y (variable-length signed), R x R cell bytes and, when built, its "PHSP" part;
//               when built, the "MESH" mesh last. load also reads version 0 (4-byte R,
//               sub-division 1, a 4-byte palette count with 32-bit-length names, one type
//               (k, k, k) per palette entry k, the built byte, a 4-byte layer count, the layers
//               and mesh as in version 1).
//   saveData/loadData   no version: R, s, the palette (a count byte, each name through the
//               caller's shared name table, StrSet, file/StrSet.h), the types, the layer
//               count, every layer's y, then every layer's cells. No physics, no mesh.
// Readers check every count against the bytes left before allocating (cells, types, palette,
// layers) and refuse R, s or R x s above BlocksMaxResolution; types naming palette entries
// beyond the palette and cells naming types beyond the types are kept as they are (the builders
// treat them as empty). Any failure (another version, a layer version other than 0, a short
// read, a part or mesh refused) leaves the Blocks empty (R and s 0, as del) and gives false.
//
// Threads: one thread at a time per Blocks (a worker may build an area while others build
// theirs); actor creation and deletion take the physics lock. Neighbour areas found through a
// BlocksMap are only read.
#include "base/Types.h"
#include "cache/Palette.h"
#include "geometry/Box.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "memory/Mems.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"
#include "physics/Actor.h"
#include "physics/PhysPart.h"

namespace XN {
class File;
class Str;
class StrSet;
class Blocks;
struct BlocksOcclusion;

// A block type: the palette indices of its top, side and bottom faces.
struct BlocksType {
  Byte top = 0, side = 0, bottom = 0;
  friend constexpr Bool operator==(const BlocksType &, const BlocksType &) = default;
};
static_assert(sizeof(BlocksType) == 3);

constexpr Int BlocksMaxTypes = 256;  // type 0 (empty) included
// The widest layer: R x R cells must count in an Int.
constexpr Int BlocksMaxResolution = 46340;

// One horizontal slice: its key y, R x R cell bytes (row z, column x; zeroed when made), its
// cooked collision mesh and the static actor made from it. Destroying a layer deletes the actor
// and then the part.
struct BlocksLayer {
  Int y = 0;
  Mems<Byte> cells;
  PhysPart phys;
  Actor actor;  // declared after phys, so it goes first

  // Cell (x, z) of a layer of width R; the caller keeps x and z inside 0 .. R-1.
  Byte cell(Int x, Int z, Int R) const { return cells[z * R + x]; }
};

// The eight areas around one, as the heightmap's: l (x - 1), r (x + 1), b (z - 1), f (z + 1),
// lb, lf, rb, rf. A neighbour of another resolution than the area's is null.
struct BlocksNeighbours {
  const Blocks *l = nullptr, *r = nullptr, *b = nullptr, *f = nullptr, *lb = nullptr, *lf = nullptr, *rb = nullptr, *rf = nullptr;
};

// A point light of the mesh builder and BlocksMap::light, in world space.
struct BlocksLight {
  Flt range = 0;
  Vec pos{0, 0, 0};
  Vec color{0, 0, 0};
};

// A set of Blocks areas laid on a square grid, so faces, occlusion, light and rays continue
// across area borders. The base class knows no areas (get gives null); a caller derives it to
// give its own. area_size is one area's width in the map's local units, matrix the map's
// placement in the world.
class BlocksMap {
 public:
  Int area_size = 0;
  Matrix matrix{Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0)};

  virtual ~BlocksMap() = default;
  // The area at map coordinates (x, z), or null.
  virtual Blocks *get(Int /*x*/, Int /*z*/) const { return nullptr; }

  void set(Int area_size, const Matrix &matrix) {
    this->area_size = area_size;
    this->matrix = matrix;
  }
  // matrix with its position moved by x * area_size along its x axis and z * area_size along
  // its z axis.
  Matrix areaMatrix(Int x, Int z) const;
  // The areas around (x, z) that have area's resolution (area may be null: any resolution).
  // get is called for (x+1, z+1), (x+1, z-1), (x-1, z+1), (x-1, z-1), (x, z+1), (x, z-1),
  // (x+1, z), (x-1, z) in this order.
  BlocksNeighbours neighbours(Int x, Int z, const Blocks *area) const;

  // The first hit of the world-space segment start .. start + move on the areas it crosses
  // (walked area by area, each cast with its areaMatrix); false without a hit or without
  // area_size.
  Bool raycast(const Vec &start, const Vec &move, Vec *hit_pos = nullptr, Vec *hit_normal = nullptr) const;

  // Ambient light and point lights at a world position (game/BlocksOcclusion.h).
  void light(Vec &out, const Vec &pos, const BlocksOcclusion *occ, const Memp<BlocksLight> &lights) const;
};

class Blocks {
 public:
  Mesh mesh;  // the rendered mesh: level 0, part i for palette entry i + 1

  Blocks() = default;
  Blocks(const Blocks &) = delete;
  Blocks &operator=(const Blocks &) = delete;
  ~Blocks() { del(); }

  // Deletes the mesh, the layers, the palette and the types; R = resolution clamped to
  // 0 .. BlocksMaxResolution, s = subdivision when positive, else 1.
  Blocks &create(Int resolution, Int subdivision);
  // The same deletions; R and s become 0.
  Blocks &del();

  Int resolution() const { return resolution_; }
  Int subDivision() const { return subdivision_; }
  // Sets s (1 when s <= 0); nothing is rebuilt.
  Blocks &subDivision(Int s);

  // The palette (entry 0 null once any entry exists), the types (type 0 the empty cell once any
  // exists) and the layers by ascending key.
  const Memc<MaterialPtr> &palette() const { return palette_.list; }
  const Memc<BlocksType> &types() const { return types_; }
  const Memc<BlocksLayer> &layers() const { return layers_; }
  Memc<BlocksLayer> &layers() { return layers_; }

  // The layer of key y by binary search, or null.
  BlocksLayer *layer(Int y);
  const BlocksLayer *layer(Int y) const;
  // Where y is or would be inserted: the index of the first layer whose key is not below y.
  Int layerIndex(Int y) const;
  // Scanning forward from index start (clamped at 0) while keys are not above y: the layer of
  // key y, or null when the scan passes y or the list ends.
  const BlocksLayer *layer(Int y, Int start) const;
  // Starting at hint clamped into the list, one index at a time towards y; hint keeps the index
  // reached. The layer of key y or null.
  const BlocksLayer *layerNear(Int y, Int &hint) const;
  // The layer of key y, inserted at its sorted place with zeroed cells when missing.
  BlocksLayer &getLayer(Int y);

  // A non-empty cell at pos (x and z inside the grid, the layer present); the second form finds
  // the layer by layer(y, start).
  Bool isBlock(const VecI &pos) const;
  Bool isBlock(const VecI &pos, Int start) const;

  // The type index of a cell; 0 outside the grid or in a missing layer.
  Byte type(Int x, Int y, Int z) const;
  // Stores type t in a cell: false outside the grid, for t = 0 in a missing layer (nothing is
  // created) and when the cell already holds t; else the layer is found or made and true.
  Bool type(Int x, Int y, Int z, Byte t);
  // All three null: clears the cell (true when it held a block). All three given: the type of
  // (top, side, bottom) by the palette's get-or-add and the first equal type (appended while
  // fewer than 256 types exist; type 0 = (0, 0, 0) made first), then type(x, y, z, index);
  // false when the palette or the type list is full. Any other mix of null and given: false.
  Bool set(Int x, Int y, Int z, const MaterialPtr &top, const MaterialPtr &side, const MaterialPtr &bottom);
  Bool set(Int x, Int y, Int z, const MaterialPtr &material) { return set(x, y, z, material, material, material); }

  // The palette entry of the cell's top index (null when empty, outside, or beyond the palette
  // or the types); materials gives all three likewise (all null when empty or outside).
  MaterialPtr material(const VecI &pos) const;
  void materials(const VecI &pos, MaterialPtr &top, MaterialPtr &side, MaterialPtr &bottom) const;

  // Removes every layer whose cells are all 0, keeping the order.
  Blocks &removeEmptyLayers();
  // Drops the types no cell uses (type 0 stays) and the palette entries no kept type uses
  // (entry 0 stays) with the mesh parts of those entries, keeping the order, and rewrites the
  // cells and types to the new indices. With fewer than two palette entries nothing happens.
  Blocks &clean();

  // The first block the segment start .. start + move enters, in the area's local space (start
  // and move divided by matrix when given; results multiplied back). hit_pos: the point where
  // the segment enters the block (the segment's entry into the area's box when the first cell
  // visited is solid); hit_normal: the unit step from the hit cell back to the cell before it
  // ((0, 0, 0) when the first cell is solid). False without layers or without a hit.
  Bool raycast(const Vec &start, const Vec &move, Vec *hit_pos = nullptr, Vec *hit_normal = nullptr, const Matrix *matrix = nullptr) const;

  // Per layer (with rect: only layers whose key lies in rect's y range, the rect first enlarged
  // by 1 and required to overlap the grid in x and z), the exposed faces merged into runs,
  // transformed by matrix, cooked into the layer's phys as a triangle mesh (the layer's actor
  // deleted first; a layer without faces gets an empty part), and with create_actors its static
  // actor made. Cells outside the area count as empty. Needs the physics object (cooking stops
  // the program without it, as PhysPart::createMesh does).
  void buildPhysics(const Matrix &matrix, const BoxI *rect = nullptr, Bool create_actors = true);
  // A static actor per layer from its part (density 0, scale 1, not kinematic), last layer
  // first; a layer whose part is empty gets none. delActors releases them, last first.
  void createActors();
  void delActors();

  // The render mesh from the cells (game/BlocksBuild.cpp).
  void build(Flt tex_scale, const BlocksOcclusion *occlusion, const BoxI *rect, const VecI2 &area, const BlocksMap *map,
             const Memp<BlocksLight> &lights, Bool optimize, Flt optimize_distance);
  // The occlusion byte of a sub-grid vertex (game/BlocksOcclusion.h).
  Byte occlusion(const BlocksOcclusion *occ, Int x, Int y, Int z, Int index, Byte mask, Int layer_hint, const BlocksNeighbours &neighbours) const;

  // The stored forms above. path is the folder material names resolve against on load and are
  // written relative to on save. The savers give false at the first part or File failure.
  Bool save(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);
  Bool saveData(File &f, const StrSet &names) const;
  Bool loadData(File &f, const StrSet &names);
  // Appends the names saveData writes (the palette's material names) for the shared table.
  void addNames(Memc<Str> &names) const;

 private:
  Int resolution_ = 0, subdivision_ = 0;
  Palette<MaterialPtr> palette_;
  Memc<BlocksType> types_;
  Memc<BlocksLayer> layers_;

  Bool inside(Int x, Int z) const { return UInt(x) < UInt(resolution_) && UInt(z) < UInt(resolution_); }
  // The readers of the stored forms after their version (game/BlocksFile.cpp).
  Bool loadBody(File &f, CChar *path, UInt version);
  Bool readLayers(File &f, Bool built, Long count);
};
}  // namespace XN
