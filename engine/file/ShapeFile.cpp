#include <cstring>

#include "file/File.h"
#include "geometry/Shape.h"

namespace XN {
Bool Shape::save(File &f) const {
  if (type >= SHAPE_NUM) return false;  // checked first: nothing of an unknown kind is written
  f.putByte(0).putByte(Byte(type));
  // The member is a run of Flt fields without gaps: each goes out on its own.
  for (Int i = 0, n = ShapeTypeBytes(type) / Int(sizeof(Flt)); i < n; i++) {
    Flt field;
    std::memcpy(&field, bytes + i * sizeof(Flt), sizeof(Flt));
    f.put(field);
  }
  return f.ok();
}

Bool Shape::load(File &f) {
  type = SHAPE_NONE;
  // The version is the one byte 0 that save writes; a longer variable-length form of 0 is not
  // what save writes, so the bytes would not come back from a save: refused.
  Byte version, code;
  if (!f.get(version) || version != 0 || !f.get(code) || code >= SHAPE_NUM) return false;
  Byte fields[sizeof(bytes)];
  for (Int i = 0, n = ShapeTypeBytes(SHAPE_TYPE(code)) / Int(sizeof(Flt)); i < n; i++) {
    Flt field;
    if (!f.get(field)) return false;
    std::memcpy(fields + i * sizeof(Flt), &field, sizeof(Flt));
  }
  std::memcpy(bytes, fields, ShapeTypeBytes(SHAPE_TYPE(code)));
  type = SHAPE_TYPE(code);
  return true;
}
}  // namespace XN
