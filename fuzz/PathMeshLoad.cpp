// "PathMesh" records over arbitrary bytes: a mesh that loads goes into a path world as a tile,
// answers a path query, takes an obstacle (unpacking its heightfield) and saves to bytes that
// load again; a mesh that does not load is empty.
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "game/PathMesh.h"
#include "game/PathObstacle.h"
#include "game/PathWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  PathMesh mesh;
  if (!mesh.load(f)) {
    const PathMeshInfo info = mesh.info();
    if (info.tileBytes || info.packedBytes || info.spans) std::abort();
    return 0;
  }
  PathWorld world;
  if (!world.create(32)) std::abort();
  world.setTile(mesh, true);
  const VecI2 cell = mesh.info().cell;
  const Vec centre((cell.x + 0.5f) * 32, 0, (cell.y + 0.5f) * 32);
  Memc<Vec> path;
  world.findPath(centre - Vec(8, 0, 0), centre + Vec(8, 0, 0), path);
  PathObstacle obstacle;
  obstacle.set(Shape(Box(centre - Vec(1, 1, 1), centre + Vec(1, 1, 1))), &world);
  Vec out;
  world.nearest(centre, Vec(4, 4, 4), out);
  obstacle.del();
  File saved;
  saved.writeMem();
  PathMesh again;
  if (!mesh.save(saved) || !saved.pos(0) || !again.load(saved)) std::abort();
  return 0;
}
