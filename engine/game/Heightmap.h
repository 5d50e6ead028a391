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
// Float forms: a float colour write makes the colour image F32_3 (converting an R8G8B8 one); the
// float weight writes (addMaterial, the Vec forms of setMaterial and setMaterialIndex) first
// promote an R8G8B8 weight image to F32_3 (each byte times 1/255). Weights read as floats are
// R8G8B8 bytes times 1/255 or the F32_3 values as stored; read as bytes they follow the rule of
// getMaterialIndex.
//
// Copies (operator=, the copy constructor) keep heights and indices as they are and take
// colours and weights as R8G8B8; the palette's references are counted again.
//
// Stored form (save, load; little-endian through File): version 1 (variable-length unsigned),
// the image bodies (the engine image file's body, without its magic) of the heights, the
// colours as R8G8B8 (an empty body when there are none), the indices and the weights as
// R8G8B8, then the palette: its version 1, a count byte and per entry its material's identifier
// in compact form (a length byte n, then the identifier's first n bytes; a material named
// otherwise than by an identifier is kept as byte 255 and its name relative to path, which
// loads back through the same reader; the null entry is byte 0). load also takes palette
// version 0 (a count byte, then 32-bit-length names) and heightmap version 0 (heights, colours,
// indices taken in the stored pixels' B, G, R order, weights, then a 4-byte count and 32-bit-
// length names). Names resolve through the "Material" cache relative to path. Index bytes at or
// above the palette's count load as 0 in both versions. Load refuses, leaving the Heightmap
// empty, anything else: other versions, short bodies and names, images that are not square,
// not alike in size or (the heights) not convertible to software F32.
//
// One thread at a time; the palette's cache calls take the cache's own lock. Image creation
// failure stops the program in the image code.
#include "base/Types.h"
#include "cache/Palette.h"
#include "image/Image.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "mesh/MaterialPtr.h"

namespace XN {
class File;
class WorldSettings;
struct Mesh;
template <typename T> class Mems;

class Heightmap {
 public:
  Heightmap() = default;
  Heightmap(const Heightmap &src) { *this = src; }
  Heightmap &operator=(const Heightmap &src);  // onto itself: nothing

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
  // The heights as they are stored: R x R F32, software.
  const Image &heightImage() const { return height_; }
  Int resolution() const { return height_.size().x; }
  Bool hasColor() const { return color_.type() != IMAGE_NONE; }

  Flt height(Int x, Int y) const;  // 0 outside
  void height(Int x, Int y, Flt h);
  // Bilinear sample at fractional vertex coordinates, clamped at the edges (0 when empty).
  Flt heightLinear(Flt x, Flt y) const;

  // The resolution rule of resolution; when it differs from the current one the heights and
  // colours are resampled with FILTER_DEFAULT, the indices and weights with FILTER_NEAREST (no
  // blending of indices), clamped, edges kept. An empty Heightmap stays empty.
  Heightmap &resize(Int resolution);

  // The colour, white (255, 255, 255, 255) outside or without a colour image. A non-white write
  // inside the grid creates the colour image (R8G8B8, white); a white one into no image writes
  // nothing.
  Color color(Int x, Int y) const;
  void color(Int x, Int y, const Color &c);
  // The colour as floats, (1, 1, 1) outside or without a colour image. A write inside the grid
  // that is not (1, 1, 1) creates the colour image as F32_3 (white); a write into an existing
  // one converts it to F32_3 first.
  Vec colorF(Int x, Int y) const;
  void colorF(Int x, Int y, const Vec &c);

  // The palette entry of an index (null beyond the palette) and the palette's size.
  const MaterialPtr &material(Int index) const;
  Int materials() const { return palette_.list.elms(); }

  // The vertex's three index bytes and weights as bytes (an F32_3 weight is scaled by
  // 255 / sum, rounded half away from zero; all 0 for a zero sum); zeros and false outside.
  Bool getMaterialIndex(Int x, Int y, VecB &index, VecB &weights) const;
  Bool getMaterialIndex(Int x, Int y, VecB &index, Vec &weights) const;  // weights as floats
  // The palette entries of the vertex's three slots and their weights (floats or bytes); null
  // references, zero weights and false outside.
  Bool getMaterial(Int x, Int y, MaterialPtr &m0, MaterialPtr &m1, MaterialPtr &m2, Vec &weights) const;
  Bool getMaterial(Int x, Int y, MaterialPtr &m0, MaterialPtr &m1, MaterialPtr &m2, VecB &weights) const;

  // Writers of one vertex's slots; outside the grid nothing happens. setMaterial enters the
  // materials into the palette (m2, m1, m0 in that order; a full palette gives 0) and stores them
  // in slots 0, 1, 2. setMaterialIndex takes each index below the palette's count with its
  // weight, any other as index 0 with weight 0. Weights go into an R8G8B8 weight image as bytes
  // and into an F32_3 one as floats divided by their sum (when it is not 0); the Vec forms
  // promote the weight image to F32_3 first.
  void setMaterial(Int x, Int y, const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const Vec &weights);
  void setMaterial(Int x, Int y, const MaterialPtr &m0, const MaterialPtr &m1, const MaterialPtr &m2, const VecB &weights);
  void setMaterialIndex(Int x, Int y, const VecB &index, const VecB &weights);
  void setMaterialIndex(Int x, Int y, const VecB &index, const Vec &weights);
  // Paints material onto a vertex (weights promoted to F32_3): null clears the three slots;
  // otherwise its slot (or else the slot of least weight, the first of equal ones) takes index
  // and weight (added to a slot already holding it), the weights are divided by their sum and
  // slots below 1/255 become index 0 with weight 0. A full palette makes it do nothing.
  void addMaterial(Int x, Int y, const MaterialPtr &material, Flt weight);

  // cleanColor deletes a colour image whose every pixel reads white. cleanMaterials drops the
  // palette entries (from 1 on) that no slot of positive weight names, keeping the order, and
  // rewrites the index bytes to match (dropped ones become 0). clean does both.
  Heightmap &cleanColor();
  Heightmap &cleanMaterials();
  Heightmap &clean();

  // Merging four areas into one: a field of settings' heightmap resolution R (taken as it is),
  // heights 0, no materials, white colours only when a source has colours. Each source fills
  // its quarter of (R - 1) / 2 + 1 vertices (rf, lf, rb, lb in that order, so lb wins on shared
  // lines), resampled to the resolution rule of that width where it differs: heights halved,
  // colours as bytes, weights as bytes, indices entered into this palette. A null source leaves
  // its quarter as it is.
  Heightmap &createFromQuarters(const Heightmap *lb, const Heightmap *rb, const Heightmap *lf, const Heightmap *rf, const WorldSettings &settings);
  // Splitting: the quarter of src (the right and/or forward half, each (R - 1) / 2 + 1 wide,
  // sharing the middle line) with the same palette, heights doubled, then resized to settings'
  // heightmap resolution. src may be this Heightmap.
  Heightmap &createFromQuarter(const Heightmap &src, Bool right, Bool forward, const WorldSettings &settings);

  // Bytes held by the four images and the palette's capacity.
  Int memUsage() const;

  // The stored form above; path is the folder stored material names resolve against on load
  // (and the one names are written relative to).
  Bool save(File &f, CChar *path) const;
  Bool load(File &f, CChar *path);

  // The terrain mesh of this field (game/HeightmapMesh.h tells how it is built): mesh is
  // replaced by levels of detail from lod (clamped to 0..2, finest vertex step 2^lod) with one
  // part per material set, positions in the unit square (x along +X, y along +Z, heights as
  // they are), packed normals, vertex colours (baked occlusion when ambient_occlusion, times the
  // colour image when there is one) and blend weights in parts of several materials; tex_scale
  // goes into every part's vtxHeightmap. Normals and occlusion read across the border from the
  // neighbours (order as in create); a neighbour of another resolution counts as absent. Cells
  // without material get triangles only with keep_empty. temp, when given, is the work buffer,
  // resized to HeightmapMeshWorkBytes and kept by the caller (its content means nothing
  // afterwards); else a private one is taken and freed. Without heights, or when a buffer
  // cannot be made or locked, the mesh is left deleted. Any thread, one build per mesh and per
  // temp at a time; the neighbours and this field are only read.
  void build(Mesh &mesh, Int lod, Flt tex_scale, Bool ambient_occlusion, const Heightmap *l, const Heightmap *r, const Heightmap *b,
             const Heightmap *f, const Heightmap *lb, const Heightmap *lf, const Heightmap *rb, const Heightmap *rf, Bool keep_empty,
             Mems<Byte> *temp) const;

 private:
  static Bool Inside(const Image &image, Int x, Int y) { return UInt(x) < UInt(image.size().x) && UInt(y) < UInt(image.size().y); }
  static Vec Rgb(const Vec4 &c) { return Vec(c.x, c.y, c.z); }
  // image becomes a software R x R image of type, every pixel white (1, 1, 1).
  static void CreateWhite(Image &image, Int R, IMAGE_TYPE type);

  Bool insideSlots(Int x, Int y) const { return Inside(material_index_, x, y) && Inside(material_weight_, x, y); }
  void setIndexBytes(Int x, Int y, const VecB &index, const VecB &weights);
  // The slots of a vertex inside the grid: bytes into an R8G8B8 weight image, floats divided by
  // their sum (when not 0) into an F32_3 one.
  void setSlots(Int x, Int y, const VecB &index, const Vec &weights);
  Byte paletteIndex(const MaterialPtr &material) { return Byte(PaletteIndex0(palette_, material)); }
  // This palette's index of src's index byte k (0 beyond src's palette).
  Byte translate(const Heightmap &src, Byte k) { return paletteIndex(src.material(k)); }
  void copyBorderMaterial(const Heightmap &src, Int sx, Int sy, Int x, Int y);
  void promoteWeights();
  // Deletes everything but the palette's memory and creates the three grid images R x R.
  void createImages(Int R);
  void zeroIndicesBeyondPalette();

  Image height_, color_, material_index_, material_weight_;
  Palette<MaterialPtr> palette_;
};
}  // namespace XN
