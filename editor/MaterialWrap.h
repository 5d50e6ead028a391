#pragma once
// MaterialWrap: one entry of the editor's material list, a terrain material of the world
// editor's project: the material, its element's name, the project's data path, the swatch made
// for a material without a colour texture, and the picture the list shows (the colour texture or
// the swatch).
#include "image/Image.h"
#include "image/ImagePtr.h"
#include "mesh/MaterialPtr.h"
#include "string/Str.h"

namespace Editor {
struct MaterialWrap {
  XN::MaterialPtr material;
  XN::Str name, path;
  XN::Image swatch;
  XN::ImagePtr image;
};
}  // namespace Editor
