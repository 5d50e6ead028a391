#include "TerrainWorld.h"

#include "WorldMaterials.h"
#include "application/Time.h"
#include "graphics/Display.h"
#include "math/Rounding.h"
#include "math/VecGeometry.h"
#include "physics/Physics.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;

TerrainWorld Terrain;

namespace {
// The world's parallel steps: each call touches only its own area.
void BuildArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->build(); }
void UnloadArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->unload(); }
void FinishArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->finish(); }

// Runs step for every area of list on the processor's threads but one (the calling thread among
// them); returns when all are done.
void ForEachArea(const TerrainAreaList &list, ElmFunc step) { ParallelCall(list, step, nullptr, Int(Cpu.threads) - 1, true); }
}  // namespace

void TerrainWorld::init() {
  LoadWorldMaterials(grass, earth, dirt, grass_image, grass_normal_image, dirt_image, dirt_normal_image);
  area_size = 64;
  path_settings.areaSize(Flt(area_size));
  path_world.create(Flt(area_size));
  radius = Int((D.view.range / 2.0) / area_size);
  TerrainAreas.areaSize = area_size;
  TerrainAreas.grass = &grass;
}

VecI2 TerrainWorld::cellOf(const Vec2 &pos) const { return VecI2(Floor(pos.x / area_size), Floor(pos.y / area_size)); }

Int TerrainWorld::distance(const TerrainArea &a) const { return Dist2(a.cell, cell) - 1; }

TerrainArea *TerrainWorld::area(const VecI2 &xy) { return Grid<TerrainArea>::data(areas.get(xy)); }

void TerrainWorld::update(const Vec2 &pos) {
  cell = cellOf(pos);
  Physics.startSimulation(Flt(Time.delta));
  Physics.stopSimulation();
  queueAreas();
  if (!dirty) return;
  demote();
  buildCached();
  stitchCached();
  promoteOrUnload();
  unloadFar();
  removeUnloaded();
  finishActive();
  dirty = false;
}

void TerrainWorld::demote() {
  for (Int i = active.elms() - 1; i >= 0; i--) {
    TerrainArea *a = active[i];
    if (distance(*a) > radius * radius) {
      AreaInclude(cached, a);
      AreaExclude(active, a);
    }
  }
}

void TerrainWorld::buildCached() { ForEachArea(cached, BuildArea); }

void TerrainWorld::stitchCached() {
  const Heightmap none;
  for (Int i = 0; i < cached.elms(); i++) {
    TerrainArea &a = *cached[i];
    const TerrainArea *right = area(VecI2(a.cell.x + 1, a.cell.y)), *below = area(VecI2(a.cell.x, a.cell.y - 1));
    a.stitch(right ? right->heightmap : none, below ? below->heightmap : none);
  }
}

void TerrainWorld::promoteOrUnload() {
  const Int active_limit = radius * radius, built_limit = active_limit + 5;
  for (Int i = cached.elms() - 1; i >= 0; i--) {
    TerrainArea *a = cached[i];
    const Int d = distance(*a);
    if (d <= active_limit) {
      AreaInclude(active, a);
      AreaExclude(cached, a);
    } else if (d > built_limit) {
      a->releasePhysics();
      AreaInclude(unloading, a);
      AreaExclude(cached, a);
    }
  }
}

void TerrainWorld::unloadFar() { ForEachArea(unloading, UnloadArea); }

void TerrainWorld::removeUnloaded() {
  for (Int i = unloading.elms() - 1; i >= 0; i--) {
    TerrainArea *a = unloading[i];
    const VecI2 xy = a->cell;
    AreaExclude(unloading, a);
    areas.removeCell(areas.find(xy));
  }
}

void TerrainWorld::finishActive() { ForEachArea(active, FinishArea); }

void TerrainWorld::queueAreas() {
  if (AreaQueue(areas, cached, cell, radius)) dirty = true;
}

void TerrainWorld::render() const {
  AreaDraw(active, cached);
  TerrainCounterText texts[3];
  counterTexts(texts);
  DrawCounterTexts(texts);
}

void TerrainWorld::counterTexts(TerrainCounterText (&texts)[3]) const {
  AreaCounterTexts(texts, active.elms(), cached.elms(), unloading.elms());
}

void TerrainWorld::shut() {
  active.del();
  cached.del();
  unloading.del();
  areas.del();
  path_world.del();
  if (TerrainAreas.grass == &grass) TerrainAreas.grass = nullptr;
}
