#pragma once
// Heightmap: the height field of one square terrain area, R x R vertices (R a power of two plus
// one, 3..129, by HeightmapResolution) with one height per vertex, an optional colour per vertex
// and three blended material slots per vertex. x is the column, y the row; neighbouring areas
// share their border lines (column R-1 of the left area is column 0 of this one, and so on).
//
// Owns four software images: heights (F32), colours (absent while every vertex is white),
// material indices (R8G8B8, each byte an index into the palette, 0 = none) and material weights
// (R8G8B8 bytes 0..255 per slot, or F32_3 floats summing to 1); and the material palette of
// counted references (entry 0 the null material, at most 255 entries; a full palette maps new
// materials to 0). Index bytes stay below the palette's count.
//
// Coordinates are compared as unsigned values: outside the grid writes do nothing and reads give
// their stated defaults. Neighbour reads go through the same range-checked accessors, so a
// neighbour of another resolution is read only where it has vertices (0 elsewhere), and a
// neighbour index byte beyond its palette gives none.
//
// One thread at a time; the palette's cache calls take the cache's own lock. Image creation
// failure stops the program in the image code.
#include "cache/Palette.h"
#include "image/Image.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class Heightmap {
 public:
  // A new field at the resolution rule of resolution (below 1: empties it, as del). Every vertex
  // gets material (slot 0, weight 255) or none. Without neighbours, or without smooth, every
  // height is height. With smooth, the border lines are height, then copied from the given
  // neighbours' shared lines and corners (l, r, b, f, then lb, lf, rb, rf, so corner neighbours
  // override), missing edge lines run linearly between their ends, and every interior vertex is
  // the inverse-square-distance blend of the four border vertices of its row and column. The
  // border vertices take the given neighbours' materials (translated into this palette) and
  // weights, in the order l, r, b, f, lb, rb, lf, rf.
  Heightmap &create(Int resolution, Flt height, const MaterialPtr &material, Bool smooth, const Heightmap *l, const Heightmap *r,
                    const Heightmap *b, const Heightmap *f, const Heightmap *lb, const Heightmap *lf, const Heightmap *rb,
                    const Heightmap *rf);
  Heightmap &del();

  Bool is() const { return height_.type() != IMAGE_NONE; }
  Int resolution() const { return height_.size().x; }
  Bool hasColor() const { return color_.type() != IMAGE_NONE; }

  Flt height(Int x, Int y) const;  // 0 outside
  void height(Int x, Int y, Flt h);

  // The colour, white (255, 255, 255, 255) outside or without a colour image. A non-white write
  // inside the grid creates the colour image (R8G8B8, white); a white one into no image writes
  // nothing.
  Color color(Int x, Int y) const;
  void color(Int x, Int y, const Color &c);

  // The palette entry of an index (null beyond the palette) and the palette's size.
  const MaterialPtr &material(Int index) const;
  Int materials() const { return palette_.list.elms(); }

  // The vertex's three index bytes and weights as bytes (an F32_3 weight is scaled by
  // 255 / sum, rounded half away from zero; all 0 for a zero sum); zeros and false outside.
  Bool getMaterialIndex(Int x, Int y, VecB &index, VecB &weights) const;

 private:
  void setIndexBytes(Int x, Int y, const VecB &index, const VecB &weights);
  void copyBorderMaterial(const Heightmap &src, Int sx, Int sy, Int x, Int y);

  Image height_, color_, material_index_, material_weight_;
  Palette<MaterialPtr> palette_;
};
}  // namespace XN
