// The "GSTL" panel file: version 5 written (layout in Panel.h), versions 0 to 5 read. The blocks
// of the older versions, little-endian, floats of 4 bytes ("-" a field read and ignored):
//   4 (78 bytes): stretch_center, shadow_opacity (bytes), center_color, border_color, blur_color
//      (r, g, b, a), shadow_offset, shadow_size, border_size, center_scale, top_corner_size,
//      top_size, bottom_size, left_right_size, top_corner_offset (x, y), -, top_offset, -,
//      bottom_offset, left_right_offset (x, y); then the names of top_image, center_image,
//      border_image, top_corner_image, bottom_image, left_right_image as File::putStr strings
//   3 (54 bytes): as 4 without bottom_size, left_right_size and what follows top_offset; the
//      names of top_image, center_image, border_image, top_corner_image as putStr32 strings
//   2: as 3 with the colours stored b, g, r, a
//   1 (32 bytes): shadow_opacity, stretch_center, -, - (bytes), center_color, border_color,
//      blur_color (b, g, r, a), center_scale, border_size (also top_size and top_corner_size),
//      shadow_size, shadow_offset; the names of version 3 as 8-bit strings with a 32-bit count
//      and their terminator
//   0 (28 bytes): as 1 without blur_color (transparent)
// Every older version stored shadow_offset as a fraction of shadow_size, had no side colour
// (the border colour), no stretched sides, bottom corners mirroring the top ones and no panel
// image; versions 0 to 3 had no bottom or left/right images either.
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/ColorFile.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "math/VecCompare.h"
#include "platform/PathSplit.h"
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr UInt PanelMagic = 0x4C545347;  // "GSTL"
constexpr UInt PanelVersion = 5;

// The image references of a file, in the order the file names them.
enum PANEL_IMAGE_NAME { NAME_CENTER, NAME_BORDER, NAME_TOP, NAME_BOTTOM, NAME_LEFT_RIGHT, NAME_TOP_CORNER, NAME_BOTTOM_CORNER, NAME_PANEL_IMAGE, NAME_COUNT };

Flt ReadPanelFlt(File &f) {
  Flt v = 0;
  f.get(v);
  return v;
}

void ReadPanelVec2(File &f, Vec2 &v) { v.x = ReadPanelFlt(f), v.y = ReadPanelFlt(f); }

void ReadBlock5(File &f, Panel &p, Str (&names)[NAME_COUNT]) {
  p.stretch_center = f.getByte() != 0;
  p.stretch_sides = f.getByte() != 0;
  p.shadow_shifted = f.getByte() != 0;
  p.shadow_opacity = f.getByte();
  for (Color *c : {&p.center_color, &p.border_color, &p.side_color, &p.blur_color}) *c = ReadFileColor(f, false);
  for (Flt *v : {&p.shadow_size, &p.shadow_offset, &p.border_size, &p.center_scale, &p.top_size, &p.bottom_size, &p.left_right_size,
                 &p.top_corner_size, &p.bottom_corner_size, &p.top_offset, &p.bottom_offset})
    *v = ReadPanelFlt(f);
  for (Vec2 *v : {&p.left_right_offset, &p.top_corner_offset, &p.bottom_corner_offset}) ReadPanelVec2(f, *v);
  for (Str &name : names) f.getNameOrID(name);
}

// Versions 2 to 4.
void ReadBlock2To4(File &f, UInt version, Panel &p, Str (&names)[NAME_COUNT]) {
  p.stretch_center = f.getByte() != 0;
  p.shadow_opacity = f.getByte();
  for (Color *c : {&p.center_color, &p.border_color, &p.blur_color}) *c = ReadFileColor(f, version == 2);
  for (Flt *v : {&p.shadow_offset, &p.shadow_size, &p.border_size, &p.center_scale, &p.top_corner_size, &p.top_size}) *v = ReadPanelFlt(f);
  if (version >= 4) p.bottom_size = ReadPanelFlt(f), p.left_right_size = ReadPanelFlt(f);
  ReadPanelVec2(f, p.top_corner_offset);
  ReadPanelFlt(f);
  p.top_offset = ReadPanelFlt(f);
  if (version >= 4) {
    ReadPanelFlt(f);
    p.bottom_offset = ReadPanelFlt(f);
    ReadPanelVec2(f, p.left_right_offset);
  }
  for (PANEL_IMAGE_NAME name : {NAME_TOP, NAME_CENTER, NAME_BORDER, NAME_TOP_CORNER}) {
    if (version >= 4) f.getStr(names[name]);
    else f.getStr32(names[name]);
  }
  if (version >= 4) f.getStr(names[NAME_BOTTOM]).getStr(names[NAME_LEFT_RIGHT]);
}

// Versions 0 and 1.
void ReadBlock0To1(File &f, UInt version, Panel &p, Str (&names)[NAME_COUNT]) {
  p.shadow_opacity = f.getByte();
  p.stretch_center = f.getByte() != 0;
  f.getByte(), f.getByte();
  p.center_color = ReadFileColor(f, true);
  p.border_color = ReadFileColor(f, true);
  p.blur_color = version >= 1 ? ReadFileColor(f, true) : Color(0, 0, 0, 0);
  p.center_scale = ReadPanelFlt(f);
  p.border_size = p.top_size = p.top_corner_size = ReadPanelFlt(f);
  p.shadow_size = ReadPanelFlt(f);
  p.shadow_offset = ReadPanelFlt(f);
  p.top_offset = 0;
  p.top_corner_offset = Vec2(0, 0);
  for (PANEL_IMAGE_NAME name : {NAME_TOP, NAME_CENTER, NAME_BORDER, NAME_TOP_CORNER}) {
    Str8 name8;
    f.getStr8Z(name8);
    names[name] = name8;
  }
}

// What every version before 5 lacked (the names already read).
void ConvertOld(UInt version, Panel &p, Str (&names)[NAME_COUNT]) {
  p.side_color = p.border_color;
  p.stretch_sides = false;
  p.shadow_offset *= p.shadow_size;
  p.shadow_shifted = !Equal(p.shadow_offset, 0.0f);
  p.bottom_corner_size = p.top_corner_size;
  names[NAME_BOTTOM_CORNER] = names[NAME_TOP_CORNER];
  p.bottom_corner_offset = Vec2(p.top_corner_offset.x, -p.top_corner_offset.y);
  if (version <= 3) {
    p.bottom_size = p.left_right_size = 0.1f;
    p.bottom_offset = 0;
    p.left_right_offset = Vec2(0, 0);
  }
}

CChar *NameOf(const ImagePtr &image, CChar *path) { return image ? image.name(path) : nullptr; }
}  // namespace

Bool Panel::load(File &f, CChar *path) {
  Panel read;
  Str names[NAME_COUNT];
  const UInt version = f.getUInt() == PanelMagic && f.ok() ? f.getVarUInt() : PanelVersion + 1;
  if (f.ok() && version <= PanelVersion) {
    if (version == PanelVersion) {
      ReadBlock5(f, read, names);
    } else {
      if (version >= 2) ReadBlock2To4(f, version, read, names);
      else ReadBlock0To1(f, version, read, names);
      ConvertOld(version, read, names);
    }
  }
  if (!f.ok() || version > PanelVersion) {
    reset();
    return false;
  }
  ImagePtr *images[] = {&read.center_image, &read.border_image, &read.top_image, &read.bottom_image,
                        &read.left_right_image, &read.top_corner_image, &read.bottom_corner_image};
  for (Int i = 0; i < NAME_PANEL_IMAGE; i++)
    if (names[i].length()) images[i]->require(names[i], path);
  if (names[NAME_PANEL_IMAGE].length()) read.panel_image.require(names[NAME_PANEL_IMAGE], path);
  *this = read;
  return true;
}

Bool Panel::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset();
  return false;
}

void Panel::mustLoad(const Str &name) {
  if (!load(name)) ErrorExit(LanguageText(Str("Can't load Panel \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać Panel \"") + name + "\""));
}

Bool Panel::save(File &f, CChar *path) const {
  f.putUInt(PanelMagic).putVarUInt(PanelVersion);
  f.putPacked(Byte(stretch_center), Byte(stretch_sides), Byte(shadow_shifted), shadow_opacity);
  f.put(center_color), f.put(border_color), f.put(side_color), f.put(blur_color);
  f.putPacked(shadow_size, shadow_offset, border_size, center_scale, top_size, bottom_size, left_right_size, top_corner_size,
              bottom_corner_size, top_offset, bottom_offset);
  f.putPacked(left_right_offset.x, left_right_offset.y, top_corner_offset.x, top_corner_offset.y, bottom_corner_offset.x, bottom_corner_offset.y);
  for (const ImagePtr *image : {&center_image, &border_image, &top_image, &bottom_image, &left_right_image, &top_corner_image, &bottom_corner_image})
    f.putNameOrID(NameOf(*image, path));
  f.putNameOrID(panel_image ? panel_image.name(path) : nullptr);
  return f.ok();
}

Bool Panel::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
