/*
 * Reads and writes one imported animation in a versioned form; a failed load ends in del, so no
 * partly read record stays behind.
 */
#include "mesh/ImportAnimation.h"

#include "file/File.h"

namespace XN {
static_assert(sizeof(Flt) == 4, "fps is stored as its 32 bits");

void ImportAnimation::del() {
  fps = 0;
  animation.del();
  name.del();
}

Bool ImportAnimation::load(File &f) {
  fps = 0;
  UInt version = f.getVarUInt();
  if (f.ok() && version <= 1) {
    // Version 0 holds no rate, so the 0 set above stands.
    if (version == 1) f.get(fps);
    f.getStr(name);
    if (f.ok() && animation.load(f) && f.ok()) return true;
  }
  del();
  return false;
}

Bool ImportAnimation::save(File &f) const {
  f.putVarUInt(1);
  f.put(fps);
  f.putStr(name);
  if (!animation.save(f)) return false;
  return f.ok();
}
}  // namespace XN
