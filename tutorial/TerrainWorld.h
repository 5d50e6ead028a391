#pragma once
// TerrainWorld: the tutorial's endless heightmap terrain, streamed around the camera in square
// areas (TerrainArea.h) of area_size world units, one per cell of an integer grid. Each update
// creates the records of the cells around the camera on demand, queues the empty ones near
// enough for building, and, when something was queued, moves the areas between three lists:
//   cached     queued, built but not near enough, or fallen out of the active radius;
//   active     within the active radius (finished: physics made);
//   unloading  being released (empty between updates).
// With d(a) = Dist2(a's cell, cell) - 1 and r = radius: queued when d <= r² + 5, promoted to
// active when d <= r², demoted when d > r², unloaded (and its record deleted) when d > r² + 5.
// With the view range 400 and areas of 64, r = 3: active while Dist2 <= 10, built while
// Dist2 <= 15. Every area queued in an update is built and stitched within that update; the
// areas then within the active radius are handed to the world's worker threads to be finished
// (render mesh and physics part made from their heights as they are then, nearest to the camera
// first), and each later update first completes those whose work is done (techniques and
// actor, on the main thread): an area shows from the first frame after its work is done. Only
// finished areas are drawn, and a built area's borders may still change before it is handed
// over. Records of the outermost ring of the queueing square that are too far stay in the grid,
// unqueued, until shut.
//
// Ownership: the grid owns every area record; the lists hold plain pointers into it, an area in
// at most one list. The world owns its materials and the four images they point at; init points
// TerrainAreas (what the areas read) at its area size, grass material and folder, shut takes it
// off.
// The records go before the materials also when a world is destroyed without shut.
// Threads: main thread only. update runs the areas' build and unload on temporary worker
// threads (one fewer than the processor's threads, the main thread among them) and returns when
// they are done. Finishing runs on the world's own workers (one fewer than the processor's
// threads; none on a processor of one thread, where finishing runs within the update), made by
// init and ended by shut or the destructor. Lists and grid change only on the main thread. A finishing area (state 2) is listed in
// finishing until completed or recalled; nothing but its worker touches it meanwhile: the world
// neither stitches nor releases it, and before unloading one it takes its work back (cancelled
// when not begun, waited for when running).
// Failure: nothing is reported. A missing texture leaves its material slot empty (the terrain
// draws untextured); physics, image and mesh failures stop the program in their own code.
#include "AreaCounters.h"
#include "AreaLists.h"
#include "TerrainArea.h"
#include "game/PathSettings.h"
#include "game/PathWorld.h"
#include "geometry/Grid.h"
#include "memory/Memb.h"
#include "mesh/Material.h"
#include "string/Str.h"
#include "thread/ThreadPool.h"

using TerrainAreaList = XN::Memb<TerrainArea *>;

class TerrainWorld {
 public:
  XN::Bool dirty = false;  // an area was newly queued: the list moves run, and clear it
  XN::VecI2 cell{0, 0};    // the cell that holds the camera's ground position
  XN::Str folder;          // the world folder of its area files: empty in this program
  XN::Material grass, earth, dirt;
  TerrainAreaList cached{32}, active{32}, unloading{32};
  XN::Grid<TerrainArea> areas;
  XN::Int radius = 0;      // active radius in cells
  XN::Int area_size = 64;  // side of an area in world units
  XN::PathWorld path_world;
  XN::PathSettings path_settings;
  XN::Image grass_image, grass_normal_image, dirt_image, dirt_normal_image;
  TerrainAreaList finishing{32};  // areas handed to the workers to be finished (state 2)
  XN::ThreadPool workers;         // the finishing workers: first in, first out

  TerrainWorld() = default;
  ~TerrainWorld();  // the workers end (queued finishing dropped) before the records go
  TerrainWorld(const TerrainWorld &) = delete;
  TerrainWorld &operator=(const TerrainWorld &) = delete;

  // Loads "Data/Grass.gfx", "Data/GrassNrm.gfx", "Data/Dirt.gfx" and "Data/DirtNrm.gfx" into
  // the materials (none culls; earth is (128, 64, 0) brown), area size 64, the path world for
  // it, radius = (view range / 2) / area size truncated; the workers.
  void init();
  // One streaming step for the camera's ground position (pos.x world x, pos.y world z): the
  // finished work completed (publishFinished), the camera's cell, a synchronous physics step of
  // the frame's delta, queueAreas, then, when dirty, the list moves: demote, build (parallel),
  // stitch, promote or unload, unload (parallel), remove the unloaded records, hand the active
  // areas to the workers to be finished.
  void update(const XN::Vec2 &pos);
  // Queues for building every empty area near enough within cell ± (radius + 1), creating the
  // records of that square; dirty when one was queued.
  void queueAreas();
  // The list moves of update, in its order (public so that each can be measured on its own):
  // active areas beyond the radius to cached; every cached area built (parallel); every cached
  // area's borders copied from its right and lower neighbours (their records created when
  // absent), serially in list order; cached areas within the radius to active, those beyond the
  // built limit (physics released) to unloading; every unloading area unloaded (parallel); their
  // records deleted (finishing areas among them recalled first); every built active area handed
  // to the workers to be finished, nearest to the camera's cell first (TerrainArea::finishWork:
  // its mesh when none was built from its heights as they are, then its physics part), and,
  // without worker threads, completed at once.
  void demote();
  void buildCached();
  void stitchCached();
  void promoteOrUnload();
  void unloadFar();
  void removeUnloaded();
  void finishActive();
  // Completes every finishing area whose work is done (TerrainArea::finishMain): the number
  // completed. waitFinished first waits until the workers have done all they were given.
  XN::Int publishFinished();
  void waitFinished();
  // Draws the finished areas of active, then of cached (each last first) at the display's
  // level-of-detail setting B of 1, and the three counter texts; the number of areas drawn
  // (none outside the renderer's prepare pass).
  XN::Int render() const;
  void counterTexts(TerrainCounterText (&texts)[3]) const;
  // Drops the finishing not yet begun and waits for the rest, ends the workers, frees the lists,
  // deletes every area record and the path world, and takes TerrainAreas off the grass material.
  // Materials and images stay.
  void shut();

  // The cell of a ground position: floor(pos / area size) on each axis.
  XN::VecI2 cellOf(const XN::Vec2 &pos) const;

 private:
  XN::Int distance(const TerrainArea &area) const;  // d(a) above
  // The grid's record, created when absent; null for cells beyond the grid's range.
  TerrainArea *area(const XN::VecI2 &xy);
  // Takes a finishing area's work back (TerrainArea::recallFinish) and drops it from finishing.
  void recall(TerrainArea &area);
};

// The tutorial's one heightmap world.
extern TerrainWorld Terrain;
