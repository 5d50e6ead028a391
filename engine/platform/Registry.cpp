/*
 * A get or set splits the path into key and value name, finds the key's place and loads the key's
 * whole value list from its store file. Reads pick one value from that list; RegSet changes or
 * adds one and saves the full list again. No list is kept between calls, so what a call sees is
 * what the store file holds at that moment. The typed functions convert between raw bytes and text
 * or numbers around RegGet and RegSet.
 */
#include "platform/Registry.h"

#include "platform/RegistryFormat.h"
#include "platform/RegistryStore.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Splits a path at its last separator into the key and the value name.
void RegSplitPath(const Str &path, Str &key, Str &name) {
  // Without a separator last ends at -1, so the key stays empty and the whole path is the name.
  // "a/b/c" gives "a/b" and "c"; "a/b/" gives "a/b" and an empty name.
  Int last = path.length() - 1;
  while (last >= 0 && !PathSeparator(path[last])) last--;
  key.clear();
  name.clear();
  for (Int i = 0; i < path.length(); i++) {
    if (i < last) key += path[i];
    else if (i > last) name += path[i];
  }
}

// The index of the value named name (compared without case), or -1.
Int RegFind(const Memc<RegStoredValue> &values, const Str &name) {
  for (Int i = 0; i < values.elms(); i++)
    if (!Compare(values[i].name, name, false)) return i;
  return -1;
}
}  // namespace

RegType RegGet(Int root, const Str &path, Memc<Byte> *data) {
  if (data) data->clear();
  Str key, name;
  RegSplitPath(path, key, name);
  RegKeyPlace place;
  Memc<RegStoredValue> values;
  if (!RegKeyPlaceOf(root, key, place) || RegLoadKey(place, values) != REG_LOAD_OK) return RegNone;
  Int i = RegFind(values, name);
  if (i < 0) return RegNone;
  RegType type = RegType(RegKindType(values[i].kind));
  if (type != RegNone && data) *data = values[i].data;
  return type;
}

Str RegGetString(Int root, const Str &path, Bool *found) {
  Memc<Byte> data;
  Bool is_string = RegGet(root, path, &data) == RegString;
  if (found) *found = is_string;
  Str text;
  text.reserve(data.elms() / 2);
  if (is_string)
    for (Int i = 0; i + 1 < data.elms(); i += 2) {
      // Units are stored low byte first, and an odd last byte is ignored.
      Char c = Char(data[i] | (data[i + 1] << 8));
      if (!c) break;
      text += c;
    }
  return text;
}

UInt RegGetUInt(Int root, const Str &path, Bool *found) {
  Memc<Byte> data;
  RegType type = RegGet(root, path, &data);
  Bool number = type == RegUInt || type == RegULong;
  if (found) *found = number;
  UInt value = 0;
  // The lowest byte comes first: 10 27 00 00 (hex) gives 0x2710, or 10000. Bytes absent from
  // shorter data count as 0.
  if (number)
    for (Int i = 0; i < 4 && i < data.elms(); i++) value |= UInt(data[i]) << (8 * i);
  return value;
}

Bool RegSet(Int root, const Str &path, RegType type, CPtr data, Int size) {
  CChar8 *kind = RegKindWord(type);
  if (!kind || size < 0 || size > RegValueLimit || (size && !data)) return false;
  Str key, name;
  RegSplitPath(path, key, name);
  RegKeyPlace place;
  Memc<RegStoredValue> values;
  // A missing store file passes and starts an empty list, but a bad one stops here, before the
  // save could replace it.
  if (!RegKeyPlaceOf(root, key, place) || RegLoadKey(place, values) == REG_LOAD_BAD) return false;
  Int i = RegFind(values, name);
  RegStoredValue &value = i >= 0 ? values[i] : values.New();
  // An existing value keeps the spelling its name was first stored with.
  if (i < 0) value.name = name;
  value.kind = kind;
  value.data.setNum(size);
  if (size) value.data.copyFrom(data);
  return RegSaveKey(place, values);
}

Bool RegSetString(Int root, const Str &path, const Str &text) {
  Memc<Byte> data;
  data.setNum(2 * text.length() + 2);
  for (Int i = 0; i <= text.length(); i++) {
    data[2 * i] = Byte(text[i]);
    data[2 * i + 1] = Byte(text[i] >> 8);
  }
  return RegSet(root, path, RegString, data.data(), data.elms());
}

Bool RegSetUInt(Int root, const Str &path, UInt value) { return RegSet(root, path, RegUInt, &value, 4); }

Bool RegSetBinary(Int root, const Str &path, CPtr data, Int size) { return RegSet(root, path, RegBinary, data, size); }
}  // namespace XN
