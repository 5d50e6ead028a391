/*
 * Reads and writes the settings through a File, building named saves in memory before they replace
 * anything on disk.
 */
#include "game/MiniMapSettings.h"

#include "file/File.h"
#include "file/FileCopy.h"
#include "string/Str.h"

namespace XN {
MiniMapSettings &MiniMapSettings::reset() {
  areas_per_image = image_size = extra = 0;
  return *this;
}

Bool MiniMapSettings::save(File &f) const {
  f.putVarUInt(0);
  f.putInt(areas_per_image).putInt(image_size).putInt(extra);
  return f.ok();
}

Bool MiniMapSettings::save(const Str &name) const {
  File data;
  // Rewinds, so that the copy starts at the version number.
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool MiniMapSettings::load(File &f) {
  if (f.getVarUInt() == 0) {
    // Locals hold the values until all three reads are known to have succeeded.
    const Int a = f.getInt(), s = f.getInt(), e = f.getInt();
    if (f.ok()) {
      areas_per_image = a;
      image_size = s;
      extra = e;
      return true;
    }
  }
  reset();
  return false;
}
}  // namespace XN
