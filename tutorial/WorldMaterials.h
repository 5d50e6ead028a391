#pragma once
// The materials of the tutorial's worlds (TerrainWorld.h, VolumeWorld.h): grass textured with
// "Data/Grass.gfx" and "Data/GrassNrm.gfx", earth plain (128, 64, 0) brown, dirt textured with
// "Data/Dirt.gfx" and "Data/DirtNrm.gfx"; none culls. The world owns the four images and the
// materials point at them. A texture pair that does not load fully leaves its material
// untextured...  (loads through the image cache's file layer).
#include "graphics/Display.h"
#include "image/Image.h"
#include "mesh/Material.h"

void LoadWorldMaterials(XN::Material &grass, XN::Material &earth, XN::Material &dirt, XN::Image &grass_image,
                        XN::Image &grass_normal_image, XN::Image &dirt_image, XN::Image &dirt_normal_image);

// What both worlds' init do, on the fields they share: the materials and their textures, area
// size 64, the path settings and path world for it, and the active radius = (the display's view
// range / 2) / area size, truncated (400 gives 3).
template <typename World> void WorldInit(World &world) {
  LoadWorldMaterials(world.grass, world.earth, world.dirt, world.grass_image, world.grass_normal_image, world.dirt_image,
                     world.dirt_normal_image);
  world.area_size = 64;
  world.path_settings.areaSize(XN::Flt(world.area_size));
  world.path_world.create(XN::Flt(world.area_size));
  world.radius = XN::Int((XN::D.view.range / 2.0) / world.area_size);
}
