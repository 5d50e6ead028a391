#pragma once
// MiniMapSettings: the three numbers of a mini map folder's "Settings" file: areas along one edge
// of an image, the images' resolution and a third value kept for the game (stored, loaded and
// saved, never read by the engine).
//
// File, little-endian: version (variable-length unsigned, 0), then the three values as i32. A
// world folder's own "Settings" file (version 1, WorldSettings.h) is refused: load gives false
// and zero settings. Saving to a name writes a sibling "name@new" and renames it over name only
// when every byte was written, so a failed save keeps the previous file.
#include "base/Types.h"

namespace XN {
class File;
class Str;

struct MiniMapSettings {
  Int areas_per_image = 0;
  Int image_size = 0;
  Int extra = 0;

  MiniMapSettings &reset();  // all zero

  Bool save(File &f) const;
  Bool save(const Str &name) const;
  Bool load(File &f);  // false (and reset) for another version or a short file
};
}  // namespace XN
