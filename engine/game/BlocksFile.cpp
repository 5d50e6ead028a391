// The stored forms of Blocks (layout in Blocks.h): the versioned form (versions 0 and 1) and
// the unversioned one over a shared name table.
#include "cache/CacheRefList.h"
#include "file/File.h"
#include "game/Blocks.h"
#include "game/MaterialPaletteFile.h"
#include "string/Str.h"
#include "file/StrSet.h"

namespace XN {
namespace {
// The fewest bytes a stored layer takes besides its cells: its version and its y.
constexpr Long BlocksLayerHeadBytes = 2;
// The fewest bytes of a stored physics part ("PHSP" and a body version).
constexpr Long BlocksPartMinBytes = 5;

// A resolution and sub-division read from a file: neither beyond the widest layer, nor a
// sub-grid of more than that many cells a side. The sub-division is checked on its own too: with
// resolution 0 the product says nothing, and the value must still fit an Int.
Bool BlocksSizesFit(Long R, Long s) {
  return R >= 0 && R <= BlocksMaxResolution && s <= BlocksMaxResolution && R * (s > 1 ? s : 1) <= BlocksMaxResolution;
}

// A count read from the file that must fit the bytes left at min_bytes (at least 1) each.
Bool CountFits(const File &f, Long count, Long min_bytes) { return f.ok() && count >= 0 && count <= f.left() / min_bytes; }

Bool ReadTypes(File &f, Memc<BlocksType> &types) {
  const UInt count = f.getVarUInt();
  if (count > UInt(BlocksMaxTypes) || !CountFits(f, count, 3)) return false;
  types.setNum(Int(count));
  return f.getN(types.data(), types.elms());
}

void PutTypes(File &f, const Memc<BlocksType> &types) {
  f.putVarUInt(UInt(types.elms()));
  f.putN(types.data(), types.elms());
}
}  // namespace

Bool Blocks::save(File &f, CChar *path) const {
  Bool built = mesh.partCount() > 0;
  for (const BlocksLayer &l : layers_) built = built || l.phys.type != PHYS_NONE;
  f.putVarUInt(1).putVarUInt(UInt(resolution_)).putVarUInt(UInt(subdivision_));
  if (!SaveMaterialPalette(f, palette_.list, path)) return false;
  PutTypes(f, types_);
  f.putByte(built).putVarUInt(UInt(layers_.elms()));
  for (const BlocksLayer &l : layers_) {
    f.putVarUInt(0).putVarInt(l.y);
    if (!f.putN(l.cells.data(), l.cells.elms()) || (built && !l.phys.save(f))) return false;
  }
  if (built && !mesh.save(f, path)) return false;
  return f.ok();
}

Bool Blocks::load(File &f, CChar *path) {
  del();
  const UInt version = f.getVarUInt();
  if (f.ok() && version <= 1 && loadBody(f, path, version)) return true;
  del();
  return false;
}

Bool Blocks::loadBody(File &f, CChar *path, UInt version) {
  Long R, s = 1;
  Memc<Str> names;
  if (version) {
    R = f.getVarUInt();
    s = f.getVarUInt();
    if (!ReadMaterialPaletteNames(f, names)) return false;
  } else {
    R = f.getInt();
    if (!ReadRefNames(f, names)) return false;
  }
  if (!f.ok() || !BlocksSizesFit(R, s)) return false;
  if (names.elms() > PaletteMaxEntries || !RequireRefs(palette_.list, true, names, path)) return false;
  resolution_ = Int(R);
  subdivision_ = s > 0 ? Int(s) : 1;
  if (version) {
    if (!ReadTypes(f, types_)) return false;
  } else {
    // One type per palette entry, its three faces that entry.
    for (Int k = 0; k < palette_.list.elms(); k++) types_.add(BlocksType{Byte(k), Byte(k), Byte(k)});
  }
  const Bool built = f.getByte() != 0;
  return f.ok() && readLayers(f, built, version ? Long(f.getVarUInt()) : Long(f.getInt())) && (!built || mesh.load(f, path));
}

Bool Blocks::readLayers(File &f, Bool built, Long count) {
  const Long cells = Long(resolution_) * resolution_;
  if (!CountFits(f, count, BlocksLayerHeadBytes + cells + (built ? BlocksPartMinBytes : 0))) return false;
  for (Long i = 0; i < count; i++) {
    if (f.getVarUInt() != 0) return false;  // the only layer version
    const Int y = f.getVarInt();
    // Keys ascend strictly: look-ups search the list by them.
    if (!f.ok() || (layers_.elms() && y <= layers_.last().y)) return false;
    BlocksLayer &l = layers_.New();
    l.y = y;
    l.cells.setNum(Int(cells));
    if (!f.getN(l.cells.data(), l.cells.elms()) || (built && !l.phys.load(f))) return false;
  }
  return true;
}

Bool Blocks::saveData(File &f, const StrSet &names) const {
  f.putVarUInt(UInt(resolution_)).putVarUInt(UInt(subdivision_));
  if (!SaveSet(palette_.list, f, names)) return false;
  PutTypes(f, types_);
  f.putVarUInt(UInt(layers_.elms()));
  for (const BlocksLayer &l : layers_) f.putVarInt(l.y);
  for (const BlocksLayer &l : layers_) f.putN(l.cells.data(), l.cells.elms());
  return f.ok();
}

Bool Blocks::loadData(File &f, const StrSet &names) {
  del();
  const Long R = f.getVarUInt(), s = f.getVarUInt();
  Bool read = f.ok() && BlocksSizesFit(R, s);
  read = read && LoadSet(palette_.list, f, names) && palette_.list.elms() <= PaletteMaxEntries && ReadTypes(f, types_);
  if (read) {
    resolution_ = Int(R);
    subdivision_ = s > 0 ? Int(s) : 1;
    const Long count = f.getVarUInt(), cells = R * R;
    // Each layer takes at least one byte of y and its cells.
    read = CountFits(f, count, 1 + cells);
    for (Long i = 0; read && i < count; i++) {
      const Int y = f.getVarInt();
      read = f.ok() && (!layers_.elms() || y > layers_.last().y);
      if (read) layers_.New().y = y;
    }
    for (Int i = 0; read && i < layers_.elms(); i++) {
      Mems<Byte> &c = layers_[i].cells;
      c.setNum(Int(cells));
      read = f.getN(c.data(), c.elms());
    }
  }
  if (!read) del();
  return read;
}

void Blocks::addNames(Memc<Str> &names) const {
  for (const MaterialPtr &m : palette_.list) names.add(Str(m.name()));
}
}  // namespace XN
