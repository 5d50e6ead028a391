// The parameter record: written as version 4, read in versions 0-4, and the fixed-field form of
// the oldest object files.
#include "file/File.h"
#include "game/Param.h"
#include "game/ParamIDs.h"
#include "memory/Mems.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr Byte ParamVersion = 4;
// The highest type each version stores.
constexpr Int TypeLimit[ParamVersion + 1] = {PARAM_ENUM, PARAM_ENUM, PARAM_COLOR, PARAM_ID, PARAM_ID_ARRAY};
// Bytes of the fixed-size values as stored (types 3, 4 and 10 have their own forms).
constexpr Int StoredBytes[PARAM_NUM] = {1, 4, 4, 0, 16, 8, 12, 16, 4, 16, 0};
constexpr Int FixedNameBytes = 40, FixedTextBytes = 256;

// A 32-bit-length string whose characters are all there; File::getStr32 would take a cut one.
Bool ReadStr32(File &f, Str &text) {
  Long at = f.pos();
  UInt word = f.getUInt();
  Long bytes = Long(word & 0x7FFFFFFF) * (word >> 31 ? 2 : 1);
  if (!f.ok() || bytes > f.left() || !f.pos(at)) return false;
  f.getStr32(text);
  return f.ok();
}

// A string in the form of a record version; false when it is cut or the file was not ok.
Bool ReadStr(File &f, UInt version, Str &text) {
  if (version >= 4) {
    f.getStr(text);
  } else if (version >= 2) {
    return ReadStr32(f, text);
  } else if (version == 1) {
    f.getStrWideZ(text);
  } else {
    Str8 narrow;
    f.getStr8Z(narrow);
    text = narrow;
  }
  return f.ok();
}

// A fixed field of 8-bit text, its last byte forced to end it.
template <Int N> Str ReadFixed(File &f) {
  Char8 field[N];
  f.get(field, N);
  field[N - 1] = 0;
  return Str(static_cast<CChar8 *>(field));
}

Enum *ResolveEnum(const Str &name, CChar *path) { return name.length() ? Enums.require(name, path) : nullptr; }

// Type 10 of version 4: the count, checked against the bytes left, then the identifiers.
Bool ReadIDs(File &f, Param &p) {
  UInt count = f.getVarUInt();
  if (!f.ok() || Long(count) * Int(sizeof(UID)) > f.left()) return false;
  Mems<UID> ids;
  ids.setNum(Int(count));
  if (count && !f.get(ids.data(), Int(count) * Int(sizeof(UID)))) return false;
  p.text = ParamIDsText(ids.data(), Int(count));
  return true;
}

}  // namespace

Bool Param::save(File &f) const {
  Byte head[2] = {ParamVersion, Byte(type)};
  f.put(head, 2);
  if (type == PARAM_ENUM) f.putIDCompact(Enums.id(enum_type));
  f.putStr(name);
  switch (type) {
    case PARAM_STR: f.putStr(text); break;
    case PARAM_ENUM:
      f.put(value.id);
      f.putStr(text);
      break;
    case PARAM_ID_ARRAY: {
      Int count = idCount();
      f.putVarUInt(UInt(count));
      for (Int i = 0; i < count; i++) f.put(ParamIDAt(text, i));
      break;
    }
    default:
      if (UInt(type) < UInt(PARAM_NUM)) f.put(&value, StoredBytes[type]);
  }
  return f.ok();
}

Bool Param::load(File &f, CChar *path) {
  del();
  UInt version = f.getVarUInt();
  Byte t = f.getByte();
  if (!f.ok() || version > ParamVersion || t > TypeLimit[version]) return del(), false;
  type = t;
  if (type == PARAM_ENUM) {
    if (version == 4) {
      Str ref;
      f.getRefCompact(ref);
      if (f.ok()) enum_type = ResolveEnum(ref, path);
    } else {
      Str file;
      if (!ReadStr(f, version, file)) return del(), false;
      enum_type = ResolveEnum(file, path);
    }
  }
  if (!ReadStr(f, version, name)) return del(), false;
  switch (type) {
    case PARAM_STR:
      if (version == 0) text = ReadFixed<FixedTextBytes>(f);
      else if (!ReadStr(f, version, text)) return del(), false;
      break;
    case PARAM_ENUM:
      if (version >= 3) {
        UID id;
        Str read;
        if (!f.get(id) || !ReadStr(f, version, read)) return del(), false;
        enumFromUID(id, read, enum_type);
      } else {
        Str read;
        if (version == 0) read = ReadFixed<FixedTextBytes>(f);
        else if (!ReadStr(f, version, read)) return del(), false;
        enumFromText(read, enum_type);
      }
      break;
    case PARAM_ID_ARRAY:
      if (!ReadIDs(f, *this)) return del(), false;
      break;
    case PARAM_ID:
      f.get(value.id);
      if (version == 3 && !value.id.valid()) setIDs(nullptr, 0, false);
      break;
    default: f.get(&value, StoredBytes[type]);
  }
  if (f.ok()) return true;
  del();
  return false;
}

void Param::loadFixed(File &f) {
  del();
  type = f.getByte();
  name = ReadFixed<FixedNameBytes>(f);
  if (type == PARAM_ENUM) {
    Str file = ReadFixed<FixedTextBytes>(f);
    if (f.ok()) enum_type = ResolveEnum(file, nullptr);
  }
  switch (type) {
    case PARAM_BOOL:
    case PARAM_INT:
    case PARAM_FLT: f.get(&value, StoredBytes[type]); break;
    case PARAM_STR: text = ReadFixed<FixedTextBytes>(f); break;
    case PARAM_ENUM: enumFromText(ReadFixed<FixedTextBytes>(f), enum_type); break;
  }
  // A type no record can store would make the object unsavable: cleared like a short read.
  if (!f.ok() || UInt(type) >= UInt(PARAM_NUM)) del();
}
}  // namespace XN
