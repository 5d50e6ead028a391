/*
 * Streams terrain areas around a ground position: every update completes finished work, steps the
 * physics and queues cells, and the rest of the cycle runs only when the dirty flag is set. That
 * cycle passes area pointers between lists in a fixed order, so heights exist before borders are
 * copied and borders are settled before an area goes to a worker. Lists and grid are touched only
 * by the calling thread; workers receive single areas and report back through the area's own flag.
 */
#include "TerrainWorld.h"

#include <algorithm>

#include "WorldMaterials.h"
#include "services/Time.h"
#include "math/Rounding.h"
#include "math/VecGeometry.h"
#include "physics/Physics.h"
#include "platform/CPU.h"
#include "memory/Memc.h"
#include "thread/ParallelCall.h"

using namespace XN;

TerrainWorld Terrain;

namespace {
// The world's parallel steps and its workers' calls: each touches only its own area.
void BuildArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->build(); }
void UnloadArea(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->unload(); }
void FinishAreaWork(Ptr area, Ptr, Int) { static_cast<TerrainArea *>(area)->finishWork(); }

// Runs step for every area of list on the processor's threads but one (the calling thread among
// them); returns when all are done.
void ForEachArea(const TerrainAreaList &list, ElmFunc step) { ParallelCall(list, step, nullptr, Int(Cpu.threads) - 1, true); }
}  // namespace

TerrainWorld::~TerrainWorld() {
  workers.cancel();
  workers.del();
}

void TerrainWorld::init() {
  WorldInit(*this);
  workers.create(true, Int(Cpu.threads) - 1);
  TerrainAreas.areaSize = area_size;
  TerrainAreas.grass = &grass;
  TerrainAreas.folder = folder;
}

// Rounds down, not toward zero: with areas of 64, x = -1 gives cell -1, where truncation would
// merge it into cell 0.
VecI2 TerrainWorld::cellOf(const Vec2 &pos) const { return VecI2(Floor(pos.x / area_size), Floor(pos.y / area_size)); }

// Compared with squared radii: an area 3 cells across and 1 along has 9 + 1 - 1 = 9, just inside
// radius 3.
Int TerrainWorld::distance(const TerrainArea &a) const { return Dist2(a.cell, cell) - 1; }

TerrainArea *TerrainWorld::area(const VecI2 &xy) { return Grid<TerrainArea>::data(areas.get(xy)); }

void TerrainWorld::update(const Vec2 &pos) {
  publishFinished();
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
    if (distance(*a) > radius * radius) AreaMove(active, cached, a);
  }
}

// Passing the whole list is cheap, since build returns at once for areas past state 0.
void TerrainWorld::buildCached() { ForEachArea(cached, BuildArea); }

// Must precede finishActive, because copyBorders ignores an area once startFinish has taken it.
void TerrainWorld::stitchCached() {
  const Heightmap none;
  for (Int i = 0; i < cached.elms(); i++) {
    TerrainArea &a = *cached[i];
    const TerrainArea *right = area(VecI2(a.cell.x + 1, a.cell.y)), *below = area(VecI2(a.cell.x, a.cell.y - 1));
    a.copyBorders(right ? right->heightmap : none, below ? below->heightmap : none);
  }
}

void TerrainWorld::promoteOrUnload() {
  for (Int i = cached.elms() - 1; i >= 0; i--) AreaPromoteOrUnload(cached[i], distance(*cached[i]), radius, cached, active, unloading);
}

void TerrainWorld::unloadFar() {
  for (Int i = 0; i < unloading.elms(); i++)
    if (unloading[i]->state == 2) recall(*unloading[i]);
  ForEachArea(unloading, UnloadArea);
}

// unload ignores state 2, so without this step the record would be deleted while its worker could
// still be using it. Cancelling comes first, so that the wait covers only a call already running.
void TerrainWorld::recall(TerrainArea &a) {
  workers.cancel(&a, FinishAreaWork, nullptr);
  workers.wait(&a, FinishAreaWork, nullptr);
  a.recallFinish();
  AreaExclude(finishing, &a);
}

void TerrainWorld::removeUnloaded() {
  for (Int i = unloading.elms() - 1; i >= 0; i--) {
    TerrainArea *a = unloading[i];
    const VecI2 xy = a->cell;
    AreaExclude(unloading, a);
    areas.removeCell(areas.find(xy));
  }
}

void TerrainWorld::finishActive() {
  Memc<TerrainArea *> start;
  // startFinish accepts state 1 alone, so areas already finishing or finished are not queued
  // twice.
  for (Int i = 0; i < active.elms(); i++)
    if (active[i]->startFinish()) start.add(active[i]);
  // Nearest first: the areas in view around the camera show before the far ones.
  std::stable_sort(start.begin(), start.end(), [this](const TerrainArea *a, const TerrainArea *b) { return Dist2(a->cell, cell) < Dist2(b->cell, cell); });
  for (TerrainArea *a : start) {
    finishing.add(a);
    workers.queue(a, FinishAreaWork, nullptr);
  }
  if (!workers.threads()) publishFinished();
}

Int TerrainWorld::publishFinished() {
  Int done = 0;
  for (Int i = 0; i < finishing.elms();)
    if (finishing[i]->finishMain()) {
      // The index stays put after a removal: with B done in A, B, C, C arrives at index 1 and is
      // tested next.
      finishing.remove(i, true);
      done++;
    } else {
      i++;
    }
  return done;
}

void TerrainWorld::waitFinished() {
  workers.wait();
  publishFinished();
}

void TerrainWorld::queueAreas() {
  if (AreaQueue(areas, cached, cell, radius)) dirty = true;
}

Int TerrainWorld::render() const {
  const Int drawn = AreaDraw(active, cached);
  TerrainCounterText texts[3];
  counterTexts(texts);
  DrawCounterTexts(texts);
  return drawn;
}

void TerrainWorld::counterTexts(TerrainCounterText (&texts)[3]) const {
  AreaCounterTexts(texts, active.elms(), cached.elms(), unloading.elms());
}

void TerrainWorld::shut() {
  workers.cancel();
  workers.wait();
  workers.del();
  finishing.del();
  active.del();
  cached.del();
  unloading.del();
  areas.del();
  path_world.del();
  // Cleared only while it still points at this world's grass, leaving another world's settings
  // alone.
  if (TerrainAreas.grass == &grass) {
    TerrainAreas.grass = nullptr;
    TerrainAreas.folder.clear();
  }
}
