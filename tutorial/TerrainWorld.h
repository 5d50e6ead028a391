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
// Dist2 <= 15. Every area queued in an update is built, stitched and, when near enough,
// finished within that update. An area gets its render mesh when it is finished: only finished
// areas are drawn, and a built area's borders may still change before then. Records of the
// outermost ring of the queueing square that are too far stay in the grid, unqueued, until shut.
//
// Ownership: the grid owns every area record; the lists hold plain pointers into it, an area in
// at most one list. The world owns its materials and the four images they point at; init points
// TerrainAreas (what the areas read) at its area size, grass material and folder, shut takes it
// off.
// The records go before the materials also when a world is destroyed without shut.
// Threads: main thread only. update runs the areas' build, unload and finish (mesh and
// physics) on temporary worker threads (one fewer than the processor's threads, the main thread
// among them) and returns when they are done; lists and grid change only between those steps.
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

  TerrainWorld() = default;
  TerrainWorld(const TerrainWorld &) = delete;
  TerrainWorld &operator=(const TerrainWorld &) = delete;

  // Loads "Data/Grass.gfx", "Data/GrassNrm.gfx", "Data/Dirt.gfx" and "Data/DirtNrm.gfx" into
  // the materials (none culls; earth is (128, 64, 0) brown), area size 64, the path world for
  // it, radius = (view range / 2) / area size truncated.
  void init();
  // One streaming step for the camera's ground position (pos.x world x, pos.y world z): the
  // camera's cell, a synchronous physics step of the frame's delta, queueAreas, then, when dirty,
  // the list moves: demote, build (parallel), stitch, promote or unload, unload (parallel),
  // remove the unloaded records, finish the active areas (parallel).
  void update(const XN::Vec2 &pos);
  // Queues for building every empty area near enough within cell ± (radius + 1), creating the
  // records of that square; dirty when one was queued.
  void queueAreas();
  // The list moves of update, in its order (public so that each can be measured on its own):
  // active areas beyond the radius to cached; every cached area built (parallel); every cached
  // area's borders copied from its right and lower neighbours (their records created when
  // absent), serially in list order; cached areas within the radius to active, those beyond the
  // built limit (physics released) to unloading; every unloading area unloaded (parallel); their
  // records deleted; every active area finished (parallel): its mesh when none was built from
  // its heights as they are, then its physics.
  void demote();
  void buildCached();
  void stitchCached();
  void promoteOrUnload();
  void unloadFar();
  void removeUnloaded();
  void finishActive();
  // Draws the finished areas of active, then of cached (each last first) at the display's
  // level-of-detail setting B of 1, and the three counter texts; the number of areas drawn
  // (none outside the renderer's prepare pass).
  XN::Int render() const;
  void counterTexts(TerrainCounterText (&texts)[3]) const;
  // Frees the lists, deletes every area record and the path world, and takes TerrainAreas off
  // the grass material. Materials and images stay.
  void shut();

  // The cell of a ground position: floor(pos / area size) on each axis.
  XN::VecI2 cellOf(const XN::Vec2 &pos) const;

 private:
  XN::Int distance(const TerrainArea &area) const;  // d(a) above
  // The grid's record, created when absent; null for cells beyond the grid's range.
  TerrainArea *area(const XN::VecI2 &xy);
};

// The tutorial's one heightmap world.
extern TerrainWorld Terrain;
