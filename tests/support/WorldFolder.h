#pragma once
// A world folder written by a test: made by CreateWorld with the default settings (area size 32),
// then an "Area/x, y" file for every cell of a square around (0, 0): a 2 x 2 height image at 0
// with a material map and no materials, on request a ground mesh, a box body of the cell's ground
// (y -1 to 0), one placement of access 3, the path mesh of a flat ground (1-unit cells) and a
// 32 x 32 area path grid.
#include <string>
#include <utility>
#include <vector>

#include "file/ChunkWriter.h"
#include "file/File.h"
#include "game/AreaPath.h"
#include "game/Object.h"
#include "game/PathMesh.h"
#include "game/PathSettings.h"
#include "game/WorldSettings.h"
#include "geometry/Shape.h"
#include "image/Image.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshGroup.h"
#include "physics/PhysBody.h"
#include "string/Utf8.h"
#include "support/PathAreas.h"
#include "world/World.h"

namespace XNTest {
// The "Heightmap" chunk: a 2 x 2 height image at level with a material map and no materials.
inline void WorldAreaHeightmap(XN::ChunkWriter &w, XN::Flt level) {
  using namespace XN;
  File &hm = *w.beginChunk(u"Heightmap", 0);
  Image height, materials;
  height.create(2, 2, 1, IMAGE_F32, IMAGE_MODE_MEMORY);
  materials.create(2, 2, 1, IMAGE_I8, IMAGE_MODE_MEMORY);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 2; x++) height.setPixelF(x, y, level), materials.setPixel(x, y, 0);
  height.save(hm);
  materials.save(hm);
  hm.putUInt(0);
}

// Adds to group a mesh of one quad over the cell at height 0, facing up, drawn with material
// (the default material when null), with its render buffers (a display must exist).
inline void WorldGroundMesh(XN::MeshGroup &group, const XN::VecI2 &cell, XN::Flt size, const XN::MaterialPtr &material) {
  using namespace XN;
  MeshPart &part = group.meshes.emplace_back().New();
  part.base.create(4, 0, 0, 1, VERTEX_POSITION | VERTEX_NORMAL);
  const Flt x0 = cell.x * size, x1 = x0 + size, z0 = cell.y * size, z1 = z0 + size;
  const Vec corners[4] = {Vec(x0, 0, z1), Vec(x1, 0, z1), Vec(x1, 0, z0), Vec(x0, 0, z0)};
  for (Int i = 0; i < 4; i++) {
    part.base.position[i] = corners[i];
    part.base.normal[i] = Vec(0, 1, 0);
  }
  part.base.quadVertices[0] = VecI4(0, 1, 2, 3);
  part.setRender();
  if (material) part.setMaterial(material);
  group.setBox(true);
}

// The bytes of the area file of cell, with extra placements after its own; with_ground adds a "Mesh"
// chunk of the cell's ground mesh (WorldGroundMesh with the default material).
inline void WorldAreaFile(XN::File &f, const XN::VecI2 &cell, XN::Flt size = 32, const std::vector<std::pair<XN::Object, XN::UID>> &extra = {},
                          bool with_ground = false) {
  using namespace XN;
  ChunkWriter w(f);
  WorldAreaHeightmap(w, 0);
  if (with_ground) {
    MeshGroup group;
    WorldGroundMesh(group, cell, size, MaterialPtr());
    group.saveData(*w.beginChunk(u"Mesh", 0), nullptr);
  }
  PhysBody body;
  body.parts.New().create(Shape(Box(Vec(cell.x * size, -1, cell.y * size), Vec((cell.x + 1) * size, 0, (cell.y + 1) * size))));
  body.setBox();
  body.saveData(*w.beginChunk(u"Phys", 0));
  File &objects = *w.beginChunk(u"Object", 1);
  Object placement;
  placement.access(true, 3);
  placement.matrix.pos = Vec((cell.x + 0.5f) * size, 0, (cell.y + 0.5f) * size);
  UID id;
  objects.putVarUInt(0);
  objects.put(id.randomize());
  placement.saveData(objects);
  for (const auto &p : extra) {
    objects.putVarUInt(0);
    objects.put(p.second);
    p.first.saveData(objects);
  }
  MeshBase ground;
  PathArea(ground, cell, size);
  PathMesh path;
  path.create(ground, cell, PathSettings().cellSize(1));  // coarse cells: quick to build
  path.save(*w.beginChunk(u"PathMesh", 0));
  AreaPath grid;
  grid.create(32);
  grid.save(*w.beginChunk(u"AreaPath", 0));
  w.end();
}

// Writes the world into folder (made when missing): settings and the areas of the cells from
// -half to half on both axes, each with the extra placements placed gives it and, with ground,
// its ground mesh. False when a file cannot be written.
inline bool WriteWorldFolder(const std::string &folder, XN::Int half,
                             std::vector<std::pair<XN::Object, XN::UID>> (*placed)(const XN::VecI2 &cell) = nullptr, bool ground = false) {
  using namespace XN;
  const Str name = FromUTF8(folder.c_str());
  if (!CreateWorld(name, WorldSettings())) return false;
  for (Int y = -half; y <= half; y++)
    for (Int x = -half; x <= half; x++) {
      File f;
      if (!f.write(name + "/Area/" + x + ", " + y)) return false;
      WorldAreaFile(f, VecI2(x, y), 32, placed ? placed(VecI2(x, y)) : std::vector<std::pair<Object, UID>>(), ground);
      if (!f.flushOK() || !f.ok()) return false;
    }
  return true;
}
}  // namespace XNTest
