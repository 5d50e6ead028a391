#pragma once
// WorldClass: the game-world manager (one global, World). It holds the loaded world folder,
// keeps a sparse grid of Game::Area cells (world/GameArea.h) over integer cell coordinates and
// moves every area through four states: 0 nothing loaded, 1 data loaded (the area file read),
// 2 loaded and inactive (actors and path tiles made), 3 active. The mode decides how:
//   0 by the distance of each cell from the centre cell of the viewer's position (update);
//   1 every area whose file the world folder holds, all active;
//   2 as the game asks (areaSetState).
//
// World folder: "Settings" (game/WorldSettings.h) and "Area/x, y" per area with data (the cell's
// two integers joined by ", "). A changed area (its data's changed hook) is written back when
// it is unloaded, through a sibling "Area/x, y@new" renamed over the file; a save that fails
// (a read-only file, a full disk) is logged and reported through error, and the area stays
// loaded as data (state 1) so that the next unload tries again; only del, which must let every
// area go, drops it after reporting.
//
// Ranges: range_areas = trunc(range / area size + 2.2); the active and loaded thresholds are
// (r + 0.5)² and (r + 0.5 + √2)² rounded half up, the cache threshold (r + 1.5 + √2)² cut to an
// integer (30, 48, 62 for range 100 and area size 32). In mode 0 a cell at squared distance d²
// from the centre gets target 3 when d² <= active, 2 when <= loaded, 1 when <= cache, else 0;
// the centre moves only after the viewer moved more than one area size from the last centre
// change.
//
// Threads: update, areaSetState, loads and unloads run on the main thread; the loader thread
// (created by the first successful loadTry, joined by the destructor) reads the files of areas
// needed as data only (target 1 in mode 0) in the background. Both take the world lock around
// every change of area states and lists; cache locks are taken inside it, never the other way
// round. The queries (area, targetState, the lists) read without the lock, on the main thread.
//
// The loaded areas may cover less than 16384 cells a side: a wider or higher loaded rectangle
// stops the program with the coverage message.
#include "base/Types.h"
#include "game/MiniMap.h"
#include "game/PathGrid.h"
#include "game/PathWorld.h"
#include "game/WorldSettings.h"
#include "geometry/Grid.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"
#include "world/GameArea.h"

namespace XN {
struct Cipher;

// A state request of areaSetState: target 0 unload, 1 data only, 2 inactive, 3 active, 4 read
// the data (in the background when the loader can).
struct AreaState {
  VecI2 xy;
  Int target;
};

class WorldClass {
 public:
  Bool release_at_once = true;     // false: hold the caches' removals while areas stream
  Bool background_loading = true;  // data-only areas are read on the loader thread
  Cipher *cipher = nullptr;        // for every read and write of area files
  void (*physics_done)() = nullptr;  // after each physics stop in update
  // Makes an area's data (default: a Game::Area::Data); the area owns it.
  Game::Area::Data *(*data_create)(Game::Area &owner) = nullptr;
  // Told every failed save of a changed area, with the text also written to the log.
  void (*error)(const Str &message) = nullptr;

  WorldClass();
  // Stops the loader thread (its queue emptied, waited for without limit), then del(false).
  ~WorldClass();
  WorldClass(const WorldClass &) = delete;
  WorldClass &operator=(const WorldClass &) = delete;

  // Unloads the world (saving changed areas). With release_held the references the world holds
  // for a following load are released too; without it, when release_at_once is false and none
  // are held, the six main caches record what this unload releases so a next world reuses it.
  void del(Bool release_held);
  // del(false), then for a non-empty name: the folder's "Settings", the ranges, the path world
  // (stops with "Can't initialize PathWorld" when it cannot be made), the mini map of the same
  // name and the loader thread. An empty name gives true with nothing loaded; a missing name or
  // "Settings" file false with nothing loaded.
  Bool loadTry(const Str &name);
  Bool loadTry(const UID &id);  // by its file name; the zero UID loads the empty name
  // loadTry, stopping with "Can't load world \"name\"." when it fails.
  void load(const Str &name);
  void load(const UID &id);

  Int mode() const { return mode_; }
  WorldClass &mode(Int mode);  // a different mode unloads the world first
  Flt range() const { return range_; }
  WorldClass &range(Flt range);  // a changed range recomputes the thresholds
  void rangeChanged();
  Int rangeAreas() const { return range_areas_; }
  Int activeD2() const { return active_d2_; }
  Int loadedD2() const { return loaded_d2_; }
  Int cacheD2() const { return cache_d2_; }
  // Area requests are ignored until the next update.
  void holdStates() { hold_states_ = true; }
  // Releases the cache references held for a following load.
  void releaseHeld();
  // The display's refresh of its meshes: every area with data refreshes.
  void resetDisplay();

  // The frame step (main thread): in mode 0 the centre follows pos (x, z), mode 1 lists the
  // world's area files the first time; then the physics step is stopped and started again.
  void update(const Vec2 &pos);
  // Mode 2 only: the listed cells' areas (created when missing) take their targets; with
  // unload_others every other area is unloaded.
  void areaSetState(const Memp<AreaState> &areas, Bool unload_others);

  // Queries (main thread, no lock).
  Int targetState(const VecI2 &xy) const;
  Game::Area *area(const VecI2 &xy) const;  // null when the cell has none
  const UID &id() const { return id_; }
  const Str &name() const { return name_; }
  const Str &path() const { return path_; }  // the world folder with its trailing separator
  const VecI2 &centre() const { return centre_; }
  Byte frame() const { return frame_; }
  Flt progress() const { return progress_; }
  Int toLoad() const { return to_load_; }
  const RectI &activeRect() const { return active_rect_; }
  const RectI &loadedRect() const { return loaded_rect_; }
  const Memc<Game::Area *> &active() const { return active_; }
  const Memc<Game::Area *> &inactive() const { return inactive_; }
  const Memc<Game::Area *> &dataOnly() const { return data_only_; }
  Flt areaSize() const { return settings_.areaSize(); }
  Int hmRes() const { return settings_.hmRes(); }
  Int pathRes() const { return settings_.pathRes(); }
  Str settingsText() const { return settings_.asText(); }
  const WorldSettings &settings() const { return settings_; }
  Bool gridRect(RectI &rect) const { return grid_.size(rect); }
  void fastAccess(const RectI *rect) { grid_.fastAccess(rect); }
  PathWorld &pathWorld() { return path_world_; }
  PathGrid &pathGrid() { return path_grid_; }
  MiniMap &miniMap() { return mini_map_; }
  SyncLock &lock() { return lock_; }
  // The area file of a cell: path + "Area/x, y".
  Str areaFile(const VecI2 &xy) const;

  // Applying a target (under the lock; nothing while states are held): 0 unloads states 1-3;
  // 1 takes 2-3 to data; 2 loads 0-1 inactive or deactivates 3; 3 loads 0-1 active or
  // activates 2; 4 reads the data of state 0. Other combinations do nothing.
  void applyTarget(Game::Area &area, Int target, File &file);
  // The transitions; each does nothing outside its starting states.
  void areaLoadData(Game::Area &area, Bool progress, File &file);  // 0 -> 1
  void areaLoad(Game::Area &area, Bool active, File &file);        // 0, 1 -> 2 or 3
  void areaActivate(Game::Area &area);                              // 2 -> 3
  void areaDeactivate(Game::Area &area);                            // 3 -> 2
  void areaUnloadToData(Game::Area &area);                          // 2, 3 -> 1
  void areaUnload(Game::Area &area);                                // 1, 2, 3 -> 0 (1 when a save fails)

 private:
  static Bool LoaderBody(Thread &thread);
  void updateAreas();
  void updateRects();
  void countWork(Game::Area &area, Int target);
  void listAreaFiles();
  void holdCaches(Bool on);
  void recordReleases(Bool on);
  Bool readArea(Game::Area &area, File &file);
  Bool saveArea(Game::Area &area);
  void leaveList(Game::Area &area);
  void areaSwitch(Game::Area &area, Bool active);  // 2 -> 3 or 3 -> 2
  void addProgress(Bool progress);

  Int mode_ = 0;
  Bool started_ = false, hold_states_ = false, recording_ = false;
  Byte frame_ = 0;
  Flt progress_ = 0;
  Int to_load_ = 0;
  Int range_areas_ = 0, active_d2_ = 0, loaded_d2_ = 0, cache_d2_ = 0;
  Flt range_ = 100;
  Vec2 last_pos_{0, 0};
  VecI2 centre_{0, 0};
  UID id_;
  Str name_, path_;
  RectI active_rect_{{0, 0}, {-1, -1}}, loaded_rect_{{0, 0}, {-1, -1}};
  Memc<Game::Area *> active_, inactive_, data_only_, load_queue_;
  Grid<Game::Area> grid_;
  PathWorld path_world_;
  PathGrid path_grid_;
  MiniMap mini_map_;
  WorldSettings settings_;
  Memc<Ptr> held_[6];  // "Material", "Water Material", "PhysBody", "Mesh", "Object", "Environment"
  SyncLock lock_;
  Thread loader_;
  SyncEvent loader_event_;
};
extern WorldClass World;
}  // namespace XN
