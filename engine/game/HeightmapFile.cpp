// The stored form of Heightmap (layout in Heightmap.h): versions 0 and 1, palette versions 0
// and 1.
#include "cache/CacheRefList.h"
#include "file/File.h"
#include "game/Heightmap.h"
#include "game/MaterialPaletteFile.h"
#include "image/ImageType.h"
#include "string/Str.h"

namespace XN {
namespace {
// The body of image as R8G8B8 (an empty image as the empty body).
Bool SaveAsR8G8B8(const Image &image, File &f) {
  if (image.type() == IMAGE_NONE || image.type() == IMAGE_R8G8B8) return image.saveData(f);
  Image bytes;
  return image.copyTry(bytes, -1, -1, -1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1) && bytes.saveData(f);
}

// A loaded image made a software picture of one level in type (an empty one stays empty).
Bool MakeSoftware(Image &image, IMAGE_TYPE type) {
  if (image.type() == IMAGE_NONE) return true;
  if (image.type() == type && image.mode() == IMAGE_MODE_MEMORY && image.mipMaps() == 1) return true;
  return image.copyTry(image, -1, -1, -1, type, IMAGE_MODE_MEMORY, 1);
}

Bool SizeIs(const Image &image, Int R) { return image.size().x == R && image.size().y == R && image.size().z == 1; }
}  // namespace

Bool Heightmap::save(File &f, CChar *path) const {
  f.putVarUInt(1);
  if (!height_.saveData(f) || !SaveAsR8G8B8(color_, f) || !material_index_.saveData(f) || !SaveAsR8G8B8(material_weight_, f)) return false;
  return SaveMaterialPalette(f, palette_.list, path);
}

Bool Heightmap::load(File &f, CChar *path) {
  del();
  const UInt version = f.getVarUInt();
  Bool read = f.ok() && version <= 1;
  read = read && height_.loadData(f) && MakeSoftware(height_, IMAGE_F32);
  read = read && color_.loadData(f) && MakeSoftware(color_, IMAGE_R8G8B8);
  read = read && material_index_.loadData(f) && MakeSoftware(material_index_, IMAGE_R8G8B8);
  read = read && material_weight_.loadData(f) && MakeSoftware(material_weight_, IMAGE_R8G8B8);
  // Every image present has the heights' size, square and flat; no heights, no other image.
  const Int R = height_.size().x;
  read = read && (R ? SizeIs(height_, R) && SizeIs(material_index_, R) && SizeIs(material_weight_, R) && (!hasColor() || SizeIs(color_, R))
                    : !hasColor() && material_index_.type() == IMAGE_NONE && material_weight_.type() == IMAGE_NONE);
  Memc<Str> names;
  read = read && (version ? ReadMaterialPaletteNames(f, names) : ReadRefNames(f, names));
  // A palette addresses at most 255 entries by its index bytes.
  read = read && names.elms() <= PaletteMaxEntries && f.ok();
  if (!RequireRefs(palette_.list, read, names, path)) {
    del();
    return false;
  }
  if (!version) {
    // Version 0 kept the indices in the stored pixels' B, G, R order.
    for (Int y = 0; y < R; y++)
      for (Int x = 0; x < R; x++) {
        Color c = material_index_.color(x, y);
        material_index_.setColor(x, y, Color(c.b, c.g, c.r, 255));
      }
  }
  zeroIndicesBeyondPalette();
  return true;
}

void Heightmap::zeroIndicesBeyondPalette() {
  const Int count = materials(), R = resolution();
  for (Int y = 0; y < R; y++)
    for (Int x = 0; x < R; x++) {
      Color c = material_index_.color(x, y);
      auto known = [count](Byte b) { return b < count ? b : Byte(0); };
      material_index_.setColor(x, y, Color(known(c.r), known(c.g), known(c.b), 255));
    }
}
}  // namespace XN
