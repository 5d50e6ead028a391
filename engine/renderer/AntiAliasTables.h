#pragma once
// The lookup images of the MLAA and SMAA techniques: their file names beside the programs, the
// size and image type each technique reads, and their loading through the image cache. The data
// tool writes them (tools/AntiAliasImages.h).
#include "base/Types.h"
#include "image/ImagePtr.h"

namespace XN {
struct AntiAliasTable {
  CChar *name;
  Int w, h, type;  // type: an IMAGE_TYPE
};
// The MLAA area image: per pair of crossing edge kinds (4 x 4 tiles) the two blend weights (L, A)
// of a pixel at distances 0..32 from the ends of its line (tools/AntiAliasImages.h).
extern const AntiAliasTable MlaaAreaTable;
// The SMAA area image: the same weights by crossing kinds, at the square roots of the distances
// (4 x 4 tiles of 9 x 9 texels, distances up to 64), read bilinearly; beside them the diagonal
// lines' weights (4 x 4 tiles of 16 x 16 texels, distances up to 15).
extern const AntiAliasTable SmaaAreaTable;
// The SMAA search image: how far an edge search goes on over one bilinear fetch of two edge pixels
// (tools/AntiAliasImages.h).
extern const AntiAliasTable SmaaSearchTable;

// The image of table from the image cache; empty (without an error) when its file is missing, or
// when it is not exactly of the table's size and type, so that its method stays off rather than
// sampling something else.
ImagePtr AntiAliasTableLoad(const AntiAliasTable &table);
}  // namespace XN
