// Region's file form (Region.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/Region.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr UInt RegionVersion = 3;
}  // namespace

Bool Region::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(RegionVersion);
  // loadData reads these fields back in exactly this order, so a change here needs a higher
  // RegionVersion and a matching branch there.
  f.putPacked(Byte(show_focus), slidebar_size, client.min.x, client.min.y, client.max.x, client.max.y);
  f.putIDCompact(skin.id());
  if (!view.save(f, path)) return false;
  for (const SlideBar &bar : slidebar)
    if (!bar.save(f, path)) return false;
  return f.ok();
}

// adoptParts runs only after the whole block has loaded; on failure the function returns before
// touching the parts.
Bool Region::load(File &f, const Str &path) {
  if (!LoadGuiObj(*this, f, path, GO_REGION, [&] { return loadData(f, path); })) return false;
  adoptParts();
  return true;
}

Bool Region::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > RegionVersion) return false;
  show_focus = f.getByte();
  f.get(slidebar_size), f.get(client.min.x), f.get(client.min.y), f.get(client.max.x), f.get(client.max.y);
  Str skin_name;
  // Versions 0 and 1 have no skin field at this point, so neither branch reads anything for them.
  if (version == 3) f.getNameOrIDCompact(skin_name);
  else if (version == 2) f.getNameOrID(skin_name);
  if (!f.ok()) return false;
  RequireRef(skin, skin_name, path);
  if (!view.load(f, path)) return false;
  for (SlideBar &bar : slidebar)
    if (!bar.load(f, path)) return false;
  // The oldest two forms end in a string that is no longer used. It is still read, so that the
  // file stands just past the region's data and a short read shows in f.ok().
  Str dropped;
  Str8 dropped8;
  if (version == 1) f.getStr32(dropped);
  else if (version == 0) f.getStr8Z(dropped8);
  return f.ok();
}
}  // namespace XN
