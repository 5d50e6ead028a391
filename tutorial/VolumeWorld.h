#pragma once
// VolumeWorld: the tutorial's endless voxel terrain, streamed around the camera in square areas
// (VolumeArea.h) of area_size world units, one per cell of an integer grid: the same grid,
// distance rules and list moves as TerrainWorld (TerrainWorld.h), but without stitching, and
// run by one worker thread of the world instead of the frame update. The main thread's update
// only writes the camera's cell, steps physics and starts the worker; the worker queues the
// empty areas near enough, and while something was queued it moves the areas between the lists:
//   demote (active beyond the radius to cached), build every cached area (parallel), promote
//   (cached within the radius to active) or unload (beyond the built limit: actors released, to
//   unloading), unload every unloading area (parallel), delete their records, finish every
//   active area (on the worker, last first).
// With r = radius and d(a) = Dist2(a's cell, cell) - 1: queued when d <= r² + 5, active when
// d <= r², unloaded when d > r² + 5. With the view range 400 and areas of 64, r = 3: after the
// worker's first pass with the camera standing still, 37 areas are finished in active and 8
// built in cached. Every queueing makes the records of its whole square, so records a pass
// deleted inside the square come back, empty, at the worker's next queueing (after one cell
// crossed: the 81 of the square and the 9 of the column it left, which stay until shut).
//
// Ownership: the grid owns every area record; the lists hold plain pointers into it, an area in
// at most one list. The world owns its materials and the four images they point at, and the
// worker; the areas read its area size and materials.
// Threads: update, render and shut on the main thread, the rest on the worker. The worker and
// render share lock: the worker holds it while it changes the lists or the grid (queueing, each
// list move, deleting records), render while it walks the lists and reads their counts, so an
// area is never drawn while it is unloaded or deleted; builds, unloads and finishes run outside
// it (areas' states are atomic, VolumeArea.h). cell is atomic: update writes it, the worker
// reads it. The worker tests its stop request before every area of every per-area step and
// gives up the pass at once when set; a parallel step already running completes first. With
// nothing to queue the worker waits on wake, which update signals when the camera's cell
// changes and shut signals to stop it.
// Failure: nothing is reported. A missing texture leaves its material slot empty (the terrain
// draws untextured); physics, image and Blocks failures stop the program in their own code.
#include <atomic>

#include "AreaCounters.h"
#include "AreaLists.h"
#include "VolumeArea.h"
#include "game/PathSettings.h"
#include "game/PathWorld.h"
#include "geometry/Grid.h"
#include "memory/Memb.h"
#include "mesh/Material.h"
#include "string/Str.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"

using VolumeAreaList = XN::Memb<VolumeArea *>;

class VolumeWorld {
 public:
  XN::Bool dirty = false;                       // worker: an area was newly queued
  std::atomic<XN::VecI2> cell{XN::VecI2(0, 0)};  // the cell that holds the camera's ground position
  XN::Str folder;                               // the world folder: empty, unread here
  XN::Material grass, earth, dirt;              // the voxel materials
  VolumeAreaList cached{32}, active{32}, unloading{32};
  XN::Grid<VolumeArea> areas{this};
  XN::Int radius = 0;      // active radius in cells
  XN::Int area_size = 64;  // side of an area in world units and in voxels
  XN::Thread worker;
  XN::Image grass_image, grass_normal_image, dirt_image, dirt_normal_image;
  XN::PathWorld path_world;
  XN::PathSettings path_settings;
  mutable XN::SyncLock lock;  // the lists and the grid, between the worker and render
  XN::SyncEvent wake;         // the idle worker's wait

  VolumeWorld() = default;
  ~VolumeWorld();  // stops the worker first
  VolumeWorld(const VolumeWorld &) = delete;
  VolumeWorld &operator=(const VolumeWorld &) = delete;

  // As TerrainWorld::init: the materials and their textures, area size 64, the path world for
  // it, radius = (view range / 2) / area size truncated.
  void init();
  // The camera's cell of its ground position (pos.x world x, pos.y world z), a synchronous
  // physics step of the frame's delta, and the worker started when it is not running (with this
  // world as its user data, normal priority).
  void update(const XN::Vec2 &pos);
  // The worker's body: false when a stop is requested; queues when nothing is pending, waiting
  // on wake when still nothing is; else one pass of the list moves.
  XN::Bool threadFunc(XN::Thread &thread);
  // Queues for building every empty area near enough within cell ± (radius + 1), creating the
  // records of that square; dirty when one was queued. Worker (or with the worker stopped),
  // under lock.
  void queueAreas();
  // Under lock: draws the finished areas of active, then of cached (each last first) at the
  // display's level-of-detail setting B of 1, and the three counter texts; the number of areas
  // drawn (none outside the renderer's prepare pass).
  XN::Int render() const;
  void counterTexts(TerrainCounterText (&texts)[3]) const;
  // Stops the worker and waits for it without limit (a parallel step it is in completes), then
  // frees the lists, deletes every area record and the path world. Materials and images stay.
  void shut();

  // The cell of a ground position: floor(pos / area size) on each axis.
  XN::VecI2 cellOf(const XN::Vec2 &pos) const;

 private:
  // The list moves of a pass in their order; each false when it saw a stop request.
  XN::Bool demote();
  XN::Bool buildCached();
  XN::Bool promoteOrUnload();
  XN::Bool unloadFar();
  XN::Bool removeUnloaded();
  XN::Bool finishActive();
  XN::Bool stopping() const { return worker.wantStop(); }
  void stopWorker();
};

// The tutorial's one volume world.
extern VolumeWorld Volume;
