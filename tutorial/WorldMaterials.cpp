#include "WorldMaterials.h"

#include "string/Str.h"

using namespace XN;

namespace {
// A material of the world: the texture pair where both loaded (else none, so the terrain draws
// untextured), never culled.
void WorldMaterialTextures(Material &material, Image &color, Image &normal) {
  if (color.type() != IMAGE_NONE) material.color_map = &color;
  if (normal.type() != IMAGE_NONE) material.normal_map = &normal;
  material.cull = false;
  material.validate();
}
}  // namespace

void LoadWorldMaterials(Material &grass, Material &earth, Material &dirt, Image &grass_image, Image &grass_normal_image,
                        Image &dirt_image, Image &dirt_normal_image) {
  grass_image.load(Str("Data/Grass.gfx"));
  grass_normal_image.load(Str("Data/GrassNrm.gfx"));
  dirt_image.load(Str("Data/Dirt.gfx"));
  dirt_normal_image.load(Str("Data/DirtNrm.gfx"));
  WorldMaterialTextures(grass, grass_image, grass_normal_image);
  earth.color = Vec4(128 / 255.0f, 64 / 255.0f, 0, 1);
  earth.cull = false;
  earth.validate();
  WorldMaterialTextures(dirt, dirt_image, dirt_normal_image);
}
