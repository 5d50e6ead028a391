/*
 * Pairs each lookup image's file name with the size and type that AntiAliasTableLoad then demands
 * of the loaded image.
 */
#include "renderer/AntiAliasTables.h"

#include "image/ImageType.h"

namespace XN {
const AntiAliasTable MlaaAreaTable{u"Gfx/Fx/MLAA Area.gfx", 132, 132, IMAGE_L8A8};
const AntiAliasTable SmaaAreaTable{u"Gfx/Fx/SMAA Area LA.gfx", 100, 64, IMAGE_L8A8};
const AntiAliasTable SmaaSearchTable{u"Gfx/Fx/SMAA Search L.gfx", 66, 33, IMAGE_L8};

ImagePtr AntiAliasTableLoad(const AntiAliasTable &table) {
  ImagePtr image;
  image.get(table.name);
  // A mismatch ends like a missing file, so an empty pointer covers both.
  if (image && (image->size().x != table.w || image->size().y != table.h || image->type() != table.type)) image.clear();
  return image;
}
}  // namespace XN
