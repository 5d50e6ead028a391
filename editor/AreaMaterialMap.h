#pragma once
// AreaMaterialMap: the material block of an area sent to the world editor. Per sample, the index
// image holds the indices of three materials (one per byte, R8G8B8) and the weight image their
// three weights (one per byte, summing to 255 within rounding); the indices number the materials
// list, where 0 is the empty material and the others follow in order of first use (at most 255).
// Both images are software images of one level.
#include "base/Types.h"
#include "file/UIDIndexList.h"
#include "image/Image.h"
#include "math/Vec.h"

namespace XN {
class File;

struct AreaMaterialMap {
  Image index, weight;
  UIDIndexList materials;

  // Both images size x size with every sample 0 (no material, no weight), the list emptied.
  AreaMaterialMap &create(Int size);
  AreaMaterialMap &del();
  // The three materials of sample (x, y) and their weights, divided by their sum when it is not
  // 0. The indices are looked up m2 first, then m1, then m0; a full list gives 0.
  void set(Int x, Int y, const UID &m0, const UID &m1, const UID &m2, const Vec &weights);
  // Var-uint 0, the index and weight images (engine image files), the materials list.
  Bool save(File &f) const;
};
}  // namespace XN
