#include "TerrainWorld.h"

#include "application/Time.h"
#include "graphics/Display.h"
#include "gui/TextDraw.h"
#include "math/Rounding.h"
#include "math/VecGeometry.h"
#include "physics/Physics.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;

TerrainWorld Terrain;

Bool AreaInclude(TerrainAreaList &list, TerrainArea *area) {
  for (Int i = 0; i < list.elms(); i++)
    if (list[i] == area) return false;
  list.add(area);
  return true;
}

Bool AreaExclude(TerrainAreaList &list, TerrainArea *area) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == area) {
      list.remove(i);
      return true;
    }
  return false;
}

namespace {
// The world's parallel steps: each call touches only its own area.
void BuildArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->build(); }
void UnloadArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->unload(); }
void FinishArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->finish(); }

// Runs step for every area of list on the processor's threads but one (the calling thread among
// them); returns when all are done.
void ForEachArea(const TerrainAreaList &list, ElmFunc step) { ParallelCall(list, step, nullptr, Int(Cpu.threads) - 1, true); }

// A material of the world: the texture pair where both loaded (else none, so the terrain draws
// untextured), never culled.
void SetUpMaterial(Material &material, Image &color, Image &normal) {
  if (color.type() != IMAGE_NONE) material.color_map = &color;
  if (normal.type() != IMAGE_NONE) material.normal_map = &normal;
  material.cull = false;
  material.validate();
}
}  // namespace

void TerrainWorld::init() {
  grass_image.load(Str("Data/Grass.gfx"));
  grass_normal_image.load(Str("Data/GrassNrm.gfx"));
  dirt_image.load(Str("Data/Dirt.gfx"));
  dirt_normal_image.load(Str("Data/DirtNrm.gfx"));
  SetUpMaterial(grass, grass_image, grass_normal_image);
  earth.color = Vec4(128 / 255.0f, 64 / 255.0f, 0, 1);
  earth.cull = false;
  earth.validate();
  SetUpMaterial(dirt, dirt_image, dirt_normal_image);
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
  const Int limit = radius * radius + 5;
  for (Int i = cell.x - radius - 1; i <= cell.x + radius + 1; i++)
    for (Int j = cell.y - radius - 1; j <= cell.y + radius + 1; j++) {
      TerrainArea *a = area(VecI2(i, j));
      if (a && distance(*a) <= limit && a->state == 0 && AreaInclude(cached, a)) dirty = true;
    }
}

void TerrainWorld::render() const {
  const Flt lod = D.lodFactorB();
  D.lodFactorB(1);
  for (Int i = active.elms() - 1; i >= 0; i--) active[i]->draw();
  for (Int i = cached.elms() - 1; i >= 0; i--) cached[i]->draw();
  D.lodFactorB(lod);
  TerrainCounterText texts[3];
  counterTexts(texts);
  for (const TerrainCounterText &t : texts) DrawText(t.x, t.y, static_cast<CChar8 *>(t.text));
}

void TerrainWorld::counterTexts(TerrainCounterText (&texts)[3]) const {
  const struct {
    const char *label;
    const TerrainAreaList &list;
    Flt y;
  } rows[3] = {{"Active Areas: ", active, 0.8f}, {"Cached Areas: ", cached, 0.7f}, {"Unloading Areas: ", unloading, 0.6f}};
  for (Int i = 0; i < 3; i++) {
    texts[i].x = 0;
    texts[i].y = rows[i].y;
    texts[i].text = rows[i].label;
    texts[i].text += rows[i].list.elms();
  }
}

void TerrainWorld::shut() {
  active.del();
  cached.del();
  unloading.del();
  areas.del();
  path_world.del();
  if (TerrainAreas.grass == &grass) TerrainAreas.grass = nullptr;
}
