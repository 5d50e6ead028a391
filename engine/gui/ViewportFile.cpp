// Viewport's file form (Viewport.h).
#include "file/File.h"
#include "gui/ColorFile.h"
#include "gui/GuiObjLoad.h"
#include "gui/Viewport.h"

namespace XN {
namespace {
constexpr UInt ViewportVersion = 1;
}  // namespace

Bool Viewport::save(File &f, const Str &path) const {
  // The base block comes first, since load reads it before the version.
  if (!GuiObj::save(f, path)) return false;
  f.putVarUInt(ViewportVersion);
  f.putPacked(rect_color.r, rect_color.g, rect_color.b, rect_color.a);
  return f.ok();
}

Bool Viewport::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_VIEWPORT, [&] {
    const UInt version = f.getVarUInt();
    if (!f.ok() || version > ViewportVersion) return false;
    rect_color = ReadFileColor(f, version == 0);
    // Checked before defaultParams, so that a short read fails the load instead of passing off a
    // partly read colour as a loaded one.
    if (!f.ok()) return false;
    defaultParams();
    return true;
  });
}
}  // namespace XN
