#pragma once
// AreaRecord: one area of a Build on its way to the world editor: the area (x, 0, z), the
// height range its heights are scaled into, the images computed from the module (the heights,
// d x d F32 weighted from the height gradient's colours, and with the colour option the colour
// gradient's d x d colours), and what is sent: the heightmap and the material map.
#include "AreaMaterialMap.h"
#include "game/Heightmap.h"
#include "image/Image.h"
#include "math/Vec.h"

namespace Editor {
struct AreaRecord {
  XN::VecI area;
  XN::Flt lowest = 0, highest = 0;
  XN::Image heights, colors;  // colors empty without the colour option; both freed once filled
  XN::Heightmap heightmap;
  XN::AreaMaterialMap material_map;
  XN::Bool computed = false;  // the images were made (false only when memory ran out)
};
}  // namespace Editor
