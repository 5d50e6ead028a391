#pragma once
// The materials of the tutorial's worlds (TerrainWorld.h, VolumeWorld.h): grass textured with
// "Data/Grass.gfx" and "Data/GrassNrm.gfx", earth plain (128, 64, 0) brown, dirt textured with
// "Data/Dirt.gfx" and "Data/DirtNrm.gfx"; none culls. The world owns the four images and the
// materials point at them. A texture pair that does not load fully leaves its material
// untextured...  (loads through the image cache's file layer).
#include "image/Image.h"
#include "mesh/Material.h"

void LoadWorldMaterials(XN::Material &grass, XN::Material &earth, XN::Material &dirt, XN::Image &grass_image,
                        XN::Image &grass_normal_image, XN::Image &dirt_image, XN::Image &dirt_normal_image);
