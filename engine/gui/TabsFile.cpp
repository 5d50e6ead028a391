// Tabs' file form (Tabs.h).
#include "file/File.h"
#include "gui/GuiObjLoad.h"
#include "gui/Tabs.h"

namespace XN {
namespace {
constexpr UInt TabsVersion = 1;
// No saved Button form is shorter: its GuiObj block alone takes 19 bytes, its version one more.
constexpr Long MinTabBytes = 20;
}  // namespace

Bool Tabs::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putByte(Byte(TabsVersion));
  f.putPacked(Byte(keep_selected), Byte(auto_size), selected, spacing, layout);
  f.putNameOrID(skin.name(path));
  f.putVarUInt(UInt(tabs()));
  for (Int i = 0; i < tabs(); i++)
    if (!tabAt(i).save(f, path)) return false;
  return f.ok();
}

Bool Tabs::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_TABS, [&] {
    if (!loadData(f, path) || !f.ok()) return false;
    // layout_used is not stored; it follows from the rectangle and the number of tabs, both known
    // only now, and assignKinds below depends on it.
    layout_used = layout ? layout : AutoLayout(tabs(), rect.max.x - rect.min.x, rect.max.y - rect.min.y);
    if (selected < -1 || selected >= tabs()) selected = -1;  // a stale selection is none
    assignKinds();
    return true;
  });
}

Bool Tabs::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > TabsVersion) return false;
  // Read only to step over the string that precedes the version 0 fields.
  if (version == 0) f.getStr32();
  Byte keep = 0, sized = 0;
  // The selection is taken as stored; load checks its range once the tabs are there. The two flags
  // pass through bytes so that any nonzero value becomes true.
  if (!f.getN(&keep, 1) || !f.getN(&sized, 1) || !f.getN(&selected, 1) || !f.getN(&spacing, 1) || !f.getN(&layout, 1))
    return false;
  keep_selected = keep != 0, auto_size = sized != 0;
  if (version == 0) {
    const Int count = f.getInt();
    // A negative count is refused before the conversion, which would turn it into a huge unsigned
    // number.
    return f.ok() && count >= 0 && loadTabs(f, path, UInt(count), true);
  }
  Str skin_name;
  f.getNameOrID(skin_name);
  const UInt count = f.getVarUInt();
  if (!f.ok()) return false;
  RequireRef(skin, skin_name, path);
  return loadTabs(f, path, count, false);
}

Bool Tabs::loadTabs(File &f, const Str &path, UInt count, Bool enable) {
  // With 100 bytes left at most 5 tabs are accepted, so a damaged count cannot cause a long run of
  // allocations. Dividing the bytes left avoids a product that could overflow.
  if (Long(count) > f.left() / MinTabBytes) return false;  // before any tab is made
  clearTabs();
  for (UInt i = 0; i < count; i++) {
    Tab *t = new Tab;
    // Put in the list before it loads, so that a tab whose load fails is still owned and is
    // deleted by clearTabs.
    tab.New() = t;
    if (!t->load(f, path)) return false;
    // Only the parent is set; adopt would also replace the tab's skin with that of the Tabs.
    t->parent = this;
    if (enable) t->enabled(true);
  }
  return true;
}
}  // namespace XN
