// The stored form of a material palette (layout in MaterialPaletteFile.h).
#include "game/MaterialPaletteFile.h"

#include "cache/CacheRefList.h"
#include "cache/Palette.h"
#include "file/File.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr Byte CompactNameByte = 255;  // a compact entry holding a name instead of an identifier

// A palette entry: the identifier the material is named by, else its name relative to path
// behind the name byte, else (the null entry) 0.
void PutPaletteEntry(File &f, const MaterialPtr &material, CChar *path) {
  UID id = material.id();
  Str name = material ? Str(material.name(path)) : Str();
  if (id.valid() || !name.length()) f.putIDCompact(id);
  else f.putByte(CompactNameByte).putStr(name);
}

// Palette version 1: a count byte, then compact names or identifiers, all present.
Bool ReadCompactNames(File &f, Memc<Str> &names) {
  Int count = f.getByte();
  if (!f.ok() || count > f.left()) return false;
  names.setNum(count);
  for (Int i = 0; i < count && f.ok(); i++) f.getNameOrIDCompact(names[i]);
  return f.ok();
}
}  // namespace

Bool SaveMaterialPalette(File &f, const Memc<MaterialPtr> &list, CChar *path) {
  if (list.elms() > PaletteMaxEntries) return false;
  f.putVarUInt(1).putByte(Byte(list.elms()));
  for (Int i = 0; i < list.elms(); i++) PutPaletteEntry(f, list[i], path);
  return f.ok();
}

Bool ReadMaterialPaletteNames(File &f, Memc<Str> &names) {
  const Long at = f.pos();
  UInt version = f.getVarUInt();
  if (!f.ok()) return false;
  if (version == 1) return ReadCompactNames(f, names);
  // Version 0 is the identifier list's older form, which reads its version itself.
  return version == 0 && f.pos(at) && ReadRefIDs(f, names);
}
}  // namespace XN
