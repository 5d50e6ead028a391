// Progress's file form (Progress.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"
#include "gui/Progress.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr UInt ProgressVersion = 4;
}  // namespace

// The order here must match the version 4 branch of loadData; a changed layout needs a new version
// number and a branch for the old one.
Bool Progress::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(ProgressVersion);
  f.putPacked(progress, text_mode);
  f.putNameOrID(skin.name(path));
  return f.ok();
}

Bool Progress::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_PROGRESS, [&] { return loadData(f, path); });
}

Bool Progress::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > ProgressVersion) return false;
  if (version == 4) {
    Str skin_name;
    f.get(progress);
    text_mode = f.getByte();
    f.getNameOrID(skin_name);
    // Checked before the skin is resolved, so a name from a short read is never looked up.
    if (!f.ok()) return false;
    RequireRef(skin, skin_name, path);
    return true;
  }
  text_mode = f.getByte();
  if (!SkipBytes(f, version >= 2 ? 13 : version == 1 ? 12 : 8)) return false;
  f.get(progress);
  Str dropped;
  Str8 dropped8;
  // The strings are read only to move past them, leaving the file at the end of this record for
  // whatever is read next.
  if (version >= 2) f.getStr32(dropped).getStr32(dropped);
  else if (version == 1) f.getStr8Z(dropped8).getStr8Z(dropped8);
  else f.getStr8Z(dropped8);
  return f.ok();
}
}  // namespace XN
