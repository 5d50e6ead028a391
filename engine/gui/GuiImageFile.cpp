// GuiImage's file form (GuiImage.h).
#include "file/File.h"
#include "gui/ColorFile.h"
#include "gui/GuiImage.h"
#include "gui/GuiObjLoad.h"
#include "string/Str8.h"

namespace XN {
namespace {
// Saving writes this as one byte, and loadData refuses a greater number before it changes a field
// of its own.
constexpr UInt GuiImageVersion = 5;
}  // namespace

Bool GuiImage::save(File &f, const Str &path) const {
  if (!GuiObj::save(f, path)) return false;
  f.putPacked(Byte(GuiImageVersion), fit, alpha_mode, rect_color.r, rect_color.g, rect_color.b, rect_color.a, color.r,
              color.g, color.b, color.a, color_add.r, color_add.g, color_add.b, color_add.a);
  f.putIDCompact(image.id());
  return f.ok();
}

Bool GuiImage::load(File &f, const Str &path) {
  return LoadGuiObj(*this, f, path, GO_IMAGE, [&] { return loadData(f, path); });
}

Bool GuiImage::loadData(File &f, const Str &path) {
  const UInt version = f.getVarUInt();
  if (!f.ok() || version > GuiImageVersion) return false;
  Str name;
  if (version == 5) {
    // Version 5 stores fit before alpha_mode; version 4 below has them the other way round, so the
    // two branches cannot share these reads.
    fit = f.getByte(), alpha_mode = f.getByte();
    f.get(rect_color), f.get(color), f.get(color_add);
    f.getNameOrIDCompact(name);
  } else {
    alpha_mode = f.getByte();
    if (version == 4) fit = f.getByte();
    const Bool bgra = version <= 2;
    rect_color = ReadFileColor(f, bgra);
    // What an old version lacks keeps the object's present value: version 0 has neither color nor
    // color_add, and versions below 4 no fit.
    if (version >= 1) color = ReadFileColor(f, bgra), color_add = ReadFileColor(f, bgra);
    if (version >= 2) {
      f.getStr32(name);
    } else {
      Str8 name8;
      f.getStr8Z(name8);
      name = static_cast<CChar8 *>(name8);
    }
  }
  // Checked before image is touched: after a short read the old image stays, though the fields
  // above may already hold new values.
  if (!f.ok()) return false;
  if (name.length()) image.get(name, path);
  else image.clear();
  return true;
}
}  // namespace XN
