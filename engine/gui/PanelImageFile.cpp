// The "PIMG" panel image file, version 0 (layout in PanelImage.h).
#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/PanelImage.h"
#include "string/Str.h"

namespace XN {
namespace {
// The low byte 0x50 is "P", so the letters stand in reading order when the lowest byte is stored
// first.
constexpr UInt PanelImageMagic = 0x474D4950;  // "PIMG"
constexpr UInt PanelImageVersion = 0;

void ReadVec2(File &f, Vec2 &v) { f.get(v.x), f.get(v.y); }
void WriteVec2(File &f, const Vec2 &v) { f.putPacked(v.x, v.y); }

// The slice fields after the version, in file order.
void ReadSlices(File &f, PanelImage &p) {
  // Any nonzero byte counts as true.
  p.uniform_columns = f.getByte() != 0;
  p.extend = f.getByte() != 0;
  p.extend_x_relative = f.getByte() != 0;
  p.extend_y_relative = f.getByte() != 0;
  for (Vec2 &c : p.column_size) ReadVec2(f, c);
  ReadVec2(f, p.row_size);
  for (Vec2 &u : p.column_u) ReadVec2(f, u);
  ReadVec2(f, p.row_v);
  ReadVec2(f, p.min_size);
  ReadVec2(f, p.extension);
  for (Flt &c : p.content) f.get(c);
}

// Must put the fields in exactly the order and widths ReadSlices takes them: the data carries no
// field names or sizes, so a mismatch would shift every later value, the picture included.
void WriteSlices(File &f, const PanelImage &p) {
  f.putPacked(Byte(p.uniform_columns), Byte(p.extend), Byte(p.extend_x_relative), Byte(p.extend_y_relative));
  for (const Vec2 &c : p.column_size) WriteVec2(f, c);
  WriteVec2(f, p.row_size);
  for (const Vec2 &u : p.column_u) WriteVec2(f, u);
  WriteVec2(f, p.row_v);
  WriteVec2(f, p.min_size);
  WriteVec2(f, p.extension);
  f.putPacked(p.content[0], p.content[1], p.content[2], p.content[3]);
}
}  // namespace

Bool PanelImage::load(File &f) {
  // ok() is asked after each value because a matching number alone does not prove that the read
  // succeeded.
  if (f.getUInt() == PanelImageMagic && f.ok() && f.getVarUInt() == PanelImageVersion && f.ok()) {
    // The fields go straight into this object, so a failure from here on has already overwritten
    // them; del() below then clears the half-loaded state.
    ReadSlices(f, *this);
    if (f.ok() && Image::load(f) && f.ok()) return true;
  }
  del();
  return false;
}

Bool PanelImage::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f);
  del();
  return false;
}

Bool PanelImage::save(File &f) const {
  f.putUInt(PanelImageMagic).putVarUInt(PanelImageVersion);
  WriteSlices(f, *this);
  return f.ok() && Image::save(f) && f.ok();
}

Bool PanelImage::save(const Str &name) const {
  File data;
  // The file is built completely in memory and rewound to its start before the named file is
  // touched, so a failed save(data) never reaches SafeOverwrite.
  if (!data.writeMem() || !save(data) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
