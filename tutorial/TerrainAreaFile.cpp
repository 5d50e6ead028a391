// A terrain area's file in its world's folder (TerrainArea.h): a chunk file of the heightmap,
// the mesh, the physics part and an empty path-mesh chunk.
#include "TerrainArea.h"

#include "file/ChunkReader.h"
#include "file/ChunkWriter.h"
#include "file/File.h"
#include "file/FileChange.h"
#include "file/FileReplace.h"
#include "platform/PathSplit.h"
#include "string/TextCompare.h"

using namespace XN;

namespace {
enum AREA_CHUNK { AREA_HEIGHTMAP, AREA_MESH, AREA_PHYS, AREA_PATH_MESH, AREA_CHUNKS, AREA_OTHER = AREA_CHUNKS };
// The chunks in the order they are written.
constexpr CChar *AreaChunkNames[AREA_CHUNKS] = {u"Heightmap", u"Mesh", u"Phys", u"PathMesh"};
constexpr UInt AreaChunkVersion = 0;
// The physics group of actors made from area files.
constexpr Byte AreaFileGroup = 31;

AREA_CHUNK AreaChunkOf(const Str &name) {
  for (Int c = 0; c < AREA_CHUNKS; c++)
    if (!Compare(name, AreaChunkNames[c])) return AREA_CHUNK(c);
  return AREA_OTHER;
}

// The "Phys" chunk: the part, and the static actor of it at the area's corner. A part no actor
// can be made of is dropped with the actor.
Bool AreaLoadPhysics(TerrainArea &area, File &f) {
  area.actor.del();
  if (area.phys.load(f) && area.actor.tryCreate(area.phys, 1, Vec(1, 1, 1), false)) {
    area.actor.pos(area.matrix.pos).group(AreaFileGroup);
    return true;
  }
  area.actor.del();
  area.phys.del();
  return false;
}
}  // namespace

Str TerrainArea::fileName() const { return Str(u"Data/Worlds/") + TerrainAreas.folder + u"/" + cell; }

Bool TerrainArea::save() const { return save(fileName()); }

Bool TerrainArea::save(const Str &name) const {
  const Str folder = PathParent(name, 0);
  if (folder.length()) {
    CreateFolders(folder);  // false also when it exists
    // The mode bits are read here because they do not stop root from writing into the folder.
    if (FileAttribGet(folder) & FILE_ATTR_READ_ONLY) return false;
  }
  return SaveFile(name, [&](File &f) { return save(f, PathParent(name)); });
}

Bool TerrainArea::save(File &f, CChar *path) const {
  ChunkWriter chunks(f);
  for (Int c = 0; c < AREA_CHUNKS; c++) {
    File &body = *chunks.beginChunk(AreaChunkNames[c], AreaChunkVersion);
    const Bool written = c == AREA_HEIGHTMAP ? heightmap.save(body, path)
                         : c == AREA_MESH    ? mesh.save(body, path)
                         : c == AREA_PHYS    ? phys.save(body)
                                             : true;
    if (!written) return false;
  }
  return chunks.endChunk() && f.ok();
}

Bool TerrainArea::load() { return load(fileName()); }

Bool TerrainArea::load(const Str &name) {
  File f;
  return f.read(name) && load(f, PathParent(name));
}

Bool TerrainArea::load(File &f, CChar *path) {
  ChunkReader chunks;
  if (!chunks.read(f)) return false;
  Bool ok = true;
  while (File *body = chunks.next()) {
    if (chunks.cut()) return false;  // its body is not all there: nothing of it is read
    switch (AreaChunkOf(chunks.name())) {
      case AREA_HEIGHTMAP:
        if (chunks.version() == AreaChunkVersion) ok &= heightmap.load(*body, path);
        break;
      case AREA_MESH: ok &= mesh.load(*body, path); break;
      case AREA_PHYS: ok &= AreaLoadPhysics(*this, *body); break;
      default: break;
    }
  }
  return ok && !chunks.damaged();
}
