/*
 * Keeps voxel areas around the camera by moving them between three lists on a worker thread.
 * update publishes the camera's cell and wakes the worker; threadFunc queues areas, then runs the
 * pass steps in an order where each works on what the one before left in the lists. A stop request
 * makes a step return false, which ends the pass with dirty still set.
 */
#include "VolumeWorld.h"

#include "WorldMaterials.h"
#include "services/Time.h"
#include "math/Rounding.h"
#include "math/VecGeometry.h"
#include "physics/Physics.h"
#include "platform/CPU.h"
#include "thread/ParallelCall.h"

using namespace XN;

VolumeWorld Volume;

namespace {
// d(a) of an area for the camera's cell.
Int VolumeDistance(const VolumeArea &a, const VecI2 &camera) { return Dist2(VecI2(a.cell.x, a.cell.z), camera) - 1; }

// The worker's parallel steps: each call touches only its own area, and none starts once a
// stop is requested.
void VolumeBuildArea(Ptr area, Ptr world, Int) {
  if (!static_cast<VolumeWorld *>(world)->worker.wantStop()) static_cast<VolumeArea *>(area)->build();
}
void VolumeUnloadArea(Ptr area, Ptr world, Int) {
  if (!static_cast<VolumeWorld *>(world)->worker.wantStop()) static_cast<VolumeArea *>(area)->unload();
}

// Runs step for every area of list on the processor's threads but one (the worker among them);
// returns when all are done.
void VolumeForEachArea(const VolumeAreaList &list, ElmFunc step, VolumeWorld &world) {
  ParallelCall(list, step, &world, Int(Cpu.threads) - 1, true);
}

Bool VolumeWorkerBody(Thread &thread) { return static_cast<VolumeWorld *>(thread.user())->threadFunc(thread); }
}  // namespace

VolumeWorld::~VolumeWorld() { stopWorker(); }

void VolumeWorld::init() {
  WorldInit(*this);
}

// Floor keeps cells equally wide below zero: with size 64, x = -10 gives cell -1, where truncation
// would give 0.
VecI2 VolumeWorld::cellOf(const Vec2 &pos) const { return VecI2(Floor(pos.x / area_size), Floor(pos.y / area_size)); }

void VolumeWorld::update(const Vec2 &pos) {
  const VecI2 now = cellOf(pos);
  // The new cell is stored before the wake, so the woken worker reads it.
  const VecI2 before = cell.exchange(now);
  if (before.x != now.x || before.y != now.y) wake.on();
  Physics.startSimulation(Flt(Time.delta));
  Physics.stopSimulation();
  if (!worker.active()) worker.create(VolumeWorkerBody, this);
}

Bool VolumeWorld::threadFunc(Thread &thread) {
  if (thread.wantStop()) return false;
  if (!dirty) {
    queueAreas();
    if (!dirty) {
      wake.wait();  // until the camera's cell changes or a stop is requested
      return true;
    }
  }
  if (!demote() || !buildCached() || !promoteOrUnload() || !unloadFar() || !removeUnloaded() || !finishActive()) return false;
  // The next call therefore queues again before it may wait, which picks up a cell change made
  // during this pass.
  dirty = false;
  return true;
}

void VolumeWorld::queueAreas() {
  SyncLocker hold(lock);
  if (AreaQueue(areas, cached, cell.load(), radius)) dirty = true;
}

Bool VolumeWorld::demote() {
  SyncLocker hold(lock);
  const VecI2 camera = cell.load();
  // Backwards, because a move takes the entry out of the list. With radius 3, an area 3 by 2 cells
  // away has distance 9 + 4 - 1 = 12: above 9, so it leaves active, but within 14, so it stays
  // cached.
  for (Int i = active.elms() - 1; i >= 0; i--) {
    if (stopping()) return false;
    VolumeArea *a = active[i];
    if (VolumeDistance(*a, camera) > radius * radius) AreaMove(active, cached, a);
  }
  return true;
}

Bool VolumeWorld::buildCached() {
  // Needs no lock: render only reads the lists, and this thread, their only writer during a pass,
  // waits here. Demoted areas already in state 3 return at once.
  VolumeForEachArea(cached, VolumeBuildArea, *this);
  return !stopping();
}

Bool VolumeWorld::promoteOrUnload() {
  SyncLocker hold(lock);
  const VecI2 camera = cell.load();
  for (Int i = cached.elms() - 1; i >= 0; i--) {
    if (stopping()) return false;
    AreaPromoteOrUnload(cached[i], VolumeDistance(*cached[i], camera), radius, cached, active, unloading);
  }
  return true;
}

Bool VolumeWorld::unloadFar() {
  VolumeForEachArea(unloading, VolumeUnloadArea, *this);
  return !stopping();
}

Bool VolumeWorld::removeUnloaded() {
  SyncLocker hold(lock);
  for (Int i = unloading.elms() - 1; i >= 0; i--) {
    if (stopping()) return false;
    VolumeArea *a = unloading[i];
    // Copied first, since removing the cell deletes the record that a points to.
    const VecI2 xy(a->cell.x, a->cell.z);
    AreaExclude(unloading, a);
    areas.removeCell(areas.find(xy));
  }
  return true;
}

Bool VolumeWorld::finishActive() {
  for (Int i = active.elms() - 1; i >= 0; i--) {
    if (stopping()) return false;
    active[i]->finish();
  }
  return true;
}

Int VolumeWorld::render() const {
  TerrainCounterText texts[3];
  Int drawn = 0;
  {
    SyncLocker hold(lock);
    drawn = AreaDraw(active, cached);
    counterTexts(texts);
  }
  DrawCounterTexts(texts);
  return drawn;
}

// render calls this with the lock already held, so the lock has to admit its owner again.
void VolumeWorld::counterTexts(TerrainCounterText (&texts)[3]) const {
  SyncLocker hold(lock);
  AreaCounterTexts(texts, active.elms(), cached.elms(), unloading.elms());
}

void VolumeWorld::stopWorker() {
  // The request comes before the wake; the other way round, the worker could wake, see no request
  // and wait again.
  worker.stop();
  wake.on();
  worker.del();
}

void VolumeWorld::shut() {
  // The worker must be gone before the lists and the records they point to are freed.
  stopWorker();
  active.del();
  cached.del();
  unloading.del();
  areas.del();
  path_world.del();
}
