// The area file: Game::Area::Data::load and save over the chunk file.
#include <cstring>

#include "file/CheckedRead.h"
#include "file/ChunkReader.h"
#include "file/ChunkWriter.h"
#include "file/RawCount.h"
#include "game/AreaPath.h"
#include "game/PathMesh.h"
#include "mesh/Material.h"
#include "string/TextCompare.h"
#include "world/GameArea.h"

namespace XN::Game {
namespace {
// AREA_USER stands for a name the table below lacks, so load hands that chunk to loadUser instead
// of reading it itself.
enum AreaChunk { AREA_HEIGHTMAP, AREA_MESH, AREA_PHYS, AREA_OBJECT, AREA_DECAL, AREA_OVERLAY, AREA_PATH_MESH, AREA_AREA_PATH, AREA_WATER, AREA_USER };

struct AreaChunkName {
  CChar *name;
  AreaChunk kind;
};
constexpr AreaChunkName AreaChunkNames[] = {
    {u"Heightmap", AREA_HEIGHTMAP}, {u"Mesh", AREA_MESH},       {u"HeightmapMesh", AREA_MESH},  {u"ObjectMesh", AREA_MESH},
    {u"Phys", AREA_PHYS},           {u"HeightmapPhys", AREA_PHYS}, {u"ObjectPhys", AREA_PHYS},  {u"Object", AREA_OBJECT},
    {u"Decal", AREA_DECAL},         {u"Mesh Overlay", AREA_OVERLAY}, {u"PathMesh", AREA_PATH_MESH}, {u"AreaPath", AREA_AREA_PATH},
    {u"Water", AREA_WATER},
};

AreaChunk AreaChunkKind(const Str &name) {
  for (const AreaChunkName &known : AreaChunkNames)
    if (!Compare(name, known.name)) return known.kind;
  return AREA_USER;
}

// A u32 count, then records read by load until the count or a failure; a failed list is emptied.
template <typename T, typename Load> void AreaLoadList(File &f, Memx<T> &list, Load load) {
  list.del();
  const UInt count = f.getUInt();
  // Each record is taken to need at least one byte, so a damaged count larger than the chunk's
  // remaining bytes is refused before the loop adds an element.
  if (!RawCountFits(f, count, 1)) return list.del();
  // The new element joins the list before its load runs, so a failing record is already in it half
  // read; emptying the list keeps that element from being used.
  for (UInt i = 0; i < count; i++)
    if (!load(list.New(), f)) return list.del();
}

template <typename T> Bool AreaSaveList(ChunkWriter &w, CChar *name, const Memx<T> &list) {
  // An empty list writes no chunk, so reading the file back leaves that list as it was, without
  // passing through AreaLoadList.
  if (!list.elms()) return true;
  File &f = *w.beginChunk(name, 0);
  f.putUInt(UInt(list.elms()));
  for (Int i = 0; i < list.elms(); i++)
    if (!list[i].save(f, nullptr)) return false;
  return f.ok();
}
}  // namespace

Bool Area::Data::loadHeightmap(File &f) {
  // Cleared before anything can fail, so a replacing chunk that breaks off never leaves its new
  // images paired with the materials of the earlier one.
  materials.del();
  if (!height.load(f) || !material_map.load(f)) return false;
  const UInt count = f.getUInt();
  if (!RawCountFits(f, count, 4)) return false;  // every name takes its 4-byte length at least
  Memc<Str> names;
  for (UInt i = 0; i < count; i++)
    if (!ReadWholeStr32(f, names.New())) return false;
  materials.setNum(names.elms());
  // Material map pixels select materials by index, so the reversal must mirror the one in save.
  // With the file names A, B, C, slot 0 takes C, slot 1 takes B and slot 2 takes A; save then
  // writes slots 2, 1, 0 and gives A, B, C again.
  for (Int i = 0; i < names.elms(); i++) {  // the first name is the last material's
    Str &name = names[names.elms() - 1 - i];
    name.replace(u'\\', u'/');
    // An empty name still uses up its slot, which stays unset, so the materials after it keep
    // their indices.
    if (name.length()) materials[i].require(name);
  }
  return true;
}

Bool Area::Data::loadObjects(File &f, UInt version) {
  objs.del();
  while (!f.end()) {
    AreaPlacement placement;
    if (version == 1) {
      // A record that starts with another number has an unknown layout and so an unknown length;
      // the loop stops here and keeps the placements already added.
      if (f.getVarUInt() != 0 || !f.ok()) break;
      f.get(placement.id);
    } else {
      placement.id.randomize();
    }
    if (!f.ok() || !placement.obj.loadData(f)) break;
    objs.add(placement);
  }
  return f.ok();
}

Bool Area::Data::load(File &f) {
  ChunkReader reader;
  if (reader.read(f))
    while (File *c = reader.next()) {
      const AreaChunk kind = AreaChunkKind(reader.name());
      const UInt version = reader.version();
      // Handled before the version test below, so loadUser receives its chunks at whatever version
      // they have and must check that itself.
      if (kind == AREA_USER) {
        loadUser(*c, reader.name(), version);
        continue;
      }
      if (version != 0 && !(kind == AREA_OBJECT && version == 1)) continue;  // a version this reader does not know
      switch (kind) {
        case AREA_HEIGHTMAP: loadHeightmap(*c); break;
        case AREA_MESH: mesh.load(*c, nullptr); break;
        case AREA_PHYS: phys.loadData(*c, nullptr); break;
        case AREA_OBJECT: loadObjects(*c, version); break;
        case AREA_DECAL: AreaLoadList(*c, decals, [](Decal &d, File &in) { return d.load(in, nullptr); }); break;
        case AREA_OVERLAY: AreaLoadList(*c, overlays, [](MeshOverlay &o, File &in) { return o.load(in, nullptr); }); break;
        case AREA_WATER: AreaLoadList(*c, waters, [](WaterMesh &w, File &in) { return w.load(in, nullptr); }); break;
        case AREA_PATH_MESH:
          // Made once and reused when another such chunk follows, so the owned pointer is not
          // overwritten and its object lost.
          if (!path_mesh) path_mesh = new PathMesh;
          path_mesh->load(*c);
          break;
        case AREA_AREA_PATH:
          if (!area_path) area_path = new AreaPath;
          area_path->load(*c);
          break;
        case AREA_USER: break;
      }
    }
  // Runs after the loop because object chunks may come anywhere in the file, and also when reading
  // failed, so the grouped lists match whatever objs holds.
  groupPlacements();
  return f.ok();
}

Bool Area::Data::save(File &f) {
  ChunkWriter w(f);
  // The images and the names share one chunk, so having any of them writes all three, in the order
  // loadHeightmap reads them.
  if (height.size().x > 0 || material_map.size().x > 0 || materials.elms()) {
    File &c = *w.beginChunk(u"Heightmap", 0);
    if (!height.save(c) || !material_map.save(c)) return false;
    c.putUInt(UInt(materials.elms()));
    for (Int i = materials.elms() - 1; i >= 0; i--) c.putStr32(Str(materials[i] ? Materials.name(materials[i].get()) : nullptr));
  }
  if (mesh.meshCount() && !mesh.saveData(*w.beginChunk(u"Mesh", 0), nullptr)) return false;
  if (phys.parts.elms() && !phys.saveData(*w.beginChunk(u"Phys", 0), nullptr)) return false;
  if (objs.elms()) {
    // Written as version 1 even when the placements came from version 0, so the random ids given
    // at that load stay fixed from this save on.
    File &c = *w.beginChunk(u"Object", 1);
    for (Int i = 0; i < objs.elms(); i++) {
      c.putVarUInt(0);
      c.put(objs[i].id);
      if (!objs[i].obj.saveData(c)) return false;
    }
  }
  if (!AreaSaveList(w, u"Decal", decals) || !AreaSaveList(w, u"Mesh Overlay", overlays)) return false;
  if (path_mesh && !path_mesh->save(*w.beginChunk(u"PathMesh", 0))) return false;
  if (area_path && !area_path->save(*w.beginChunk(u"AreaPath", 0))) return false;
  // saveUser has to come before w.end(), which closes the chunk file; chunks added later would lie
  // behind the end mark.
  if (!AreaSaveList(w, u"Water", waters) || !saveUser(w)) return false;
  w.end();
  return f.ok();
}
}  // namespace XN::Game
