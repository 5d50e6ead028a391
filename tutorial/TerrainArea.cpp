#include "TerrainArea.h"

#include <bit>

#include "TutorialNoise.h"
#include "graphics/Renderer.h"
#include "image/PixelGrid.h"
#include "math/Constants.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "mesh/SimplifyMode.h"

using namespace XN;

TerrainAreaWorld TerrainAreas;

namespace {
constexpr Flt HeightLimit = 40;
// The renderer's prepare pass, in which meshes enter the frame's draw lists.
constexpr Byte RenderModePrepare = 16;
// The parts' components kept for the physics geometry: positions and triangles.
constexpr UInt PhysicsComponents = 0x208001;

// Sets the height at (x, y) to h; true when that changed the stored value's bits (the mesh reads
// them, so equal values of other bits, 0 and -0, count as a change).
Bool TerrainAreaCopyHeight(Heightmap &map, Int x, Int y, Flt h) {
  const UInt before = std::bit_cast<UInt>(map.height(x, y));
  map.height(x, y, h);
  return std::bit_cast<UInt>(map.height(x, y)) != before;
}
}  // namespace

TerrainArea::TerrainArea(const VecI2 &c) : cell(c) {
  matrix.identity();
  matrix.pos = Vec(Flt(TerrainAreas.areaSize * c.x), 0, Flt(TerrainAreas.areaSize * c.y));
}

TerrainArea::~TerrainArea() {
  heightmap.del();
  mesh.del();
  phys.del();
  actor.del();
  height_image.del();
}

void TerrainArea::build() {
  if (state != 0) return;
  const Int side = TerrainAreas.areaSize + 1;
  if (height_image.size().x <= 0 || height_image.size().y <= 0) {
    height_image.create(side, side, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    // A new software image holds whatever its memory held; without "Test1" the generator
    // leaves it as it is, so it starts flat.
    height_image.clear();
    // The world builds its areas side by side on its workers: each samples its rows on its own
    // thread (row threads of their own, one set per area, would only queue on thread start-up).
    NoiseGenerate2D(cell, height_image, Str("Test1"), 1);
  }
  createHeightmap();
  const Int res = heightmap.resolution();
  const Flt w = Flt(height_image.size().x), h = Flt(height_image.size().y);
  // The image's 6 x 6 distance-weighted samples at the heights' positions, made as a grid.
  Memc<Flt> xs, ys, heights;
  xs.setNum(res);
  ys.setNum(res);
  heights.setNum(res * res);
  for (Int n = 0; n < res; n++) {
    // The heightmap's rows run opposite to the image's.
    xs[n] = Flt(n) / (res - 1) * w;
    ys[n] = (1 - Flt(n) / (res - 1)) * h;
  }
  PixelGridSincRadial(height_image, heights.data(), xs.data(), res, ys.data(), res, true);
  for (Int y = res - 1; y >= 0; y--)
    for (Int x = res - 1; x >= 0; x--) {
      const Flt v = heights[y * res + x];
      heightmap.height(x, y, v < -HeightLimit ? -HeightLimit : v > HeightLimit ? HeightLimit : v);
    }
  meshed = false;
  state = 1;
}

void TerrainArea::createHeightmap() {
  heightmap.create(TerrainAreas.areaSize + 1, 0, TerrainAreas.grass, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void TerrainArea::stitch(const Heightmap &right, const Heightmap &below) {
  if (state != 1) return;
  copyBorders(right, below);
  buildMesh();
}

void TerrainArea::copyBorders(const Heightmap &right, const Heightmap &below) {
  if (state != 1) return;
  const Int res = heightmap.resolution();
  Bool changed = false;
  if (right.is())
    for (Int n = right.resolution() - 1; n >= 0; n--) changed |= TerrainAreaCopyHeight(heightmap, res - 1, n, right.height(0, n));
  if (below.is())
    for (Int n = below.resolution() - 1; n >= 0; n--) changed |= TerrainAreaCopyHeight(heightmap, n, 0, below.height(n, below.resolution() - 1));
  if (changed) meshed = false;
}

void TerrainArea::terrainMesh() {
  heightmap.build(mesh, 0, 6.0f, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr);
  const Flt size = Flt(TerrainAreas.areaSize);
  mesh.scaleMove(Vec(size, size, size), Vec(0, 0, 0));
  mesh.setBase(true);
}

void TerrainArea::simplifyMesh() { mesh.simplify(1.0f, 0.05f, 1.0f, 0.03f, 0.08f, PI, true, 0.0f, SIMPLIFY_PLANE_MAX); }

void TerrainArea::buildGeometry() {
  terrainMesh();
  simplifyMesh();
}

// The techniques are chosen from the buffers' format alone, so choosing them after the box and
// without the CPU geometry gives what choosing them right after the buffers gives.
void TerrainArea::makeBuffers() {
  makeVertexData();
  chooseTechniques();
}

void TerrainArea::makeVertexData() {
  mesh.setRender(true);
  mesh.setBox();
  mesh.delBase();
  meshed = true;
  techniques_due = true;
}

void TerrainArea::chooseTechniques() {
  mesh.setShader();
  techniques_due = false;
}

void TerrainArea::buildMesh() {
  actor.del();
  buildGeometry();
  makeBuffers();
}

void TerrainArea::physicsGeometry(MeshBase &geometry) const {
  geometry.create(mesh, PhysicsComponents, false);
  geometry.simplify(1.0f, 0.05f, 1.0f, 1.0f, 1.0f, PI, true, 0.0f, SIMPLIFY_PLANE_MAX);
}

void TerrainArea::cookPhysics(const MeshBase &geometry) { phys.createMesh(geometry); }

void TerrainArea::makeActor() { actor.create(phys, 1, Vec(1, 1, 1), false).pos(matrix.pos); }

void TerrainArea::finish() {
  if (state != 1) return;
  finishWork();
  state = 2;
  finishMain();
}

Bool TerrainArea::startFinish() {
  if (state != 1) return false;
  state = 2;
  return true;
}

void TerrainArea::finishWork() {
  if (!meshed) {
    actor.del();
    buildGeometry();
    makeVertexData();
  }
  MeshBase geometry;
  physicsGeometry(geometry);
  cookPhysics(geometry);
  worked.store(true, std::memory_order_release);
}

Bool TerrainArea::finishMain() {
  if (state != 2 || !worked.load(std::memory_order_acquire)) return false;
  if (techniques_due) chooseTechniques();
  worked.store(false, std::memory_order_relaxed);
  makeActor();
  state = 3;
  return true;
}

void TerrainArea::recallFinish() {
  if (state != 2) return;
  worked.store(false, std::memory_order_relaxed);
  state = 1;
}

void TerrainArea::releasePhysics() {
  if (state != 0 && state != 1) return;
  phys.del();
  actor.del();
}

void TerrainArea::unload() {
  if (state != 1 && state != 3) return;
  state = 0;
  meshed = false;
  techniques_due = false;
  heightmap.del();
  mesh.del();
  phys.del();
  actor.del();
  height_image.del();
}

Bool TerrainArea::draw() const {
  if (state != 3 || mesh.partCount() < 1 || Renderer.mode != RenderModePrepare) return false;
  mesh.draw(matrix, Vec(0, 0, 0), Vec(0, 0, 0));
  return true;
}
