#pragma once
// WorldClass: the game-world manager (one global, World). It holds the loaded world folder,
// keeps a sparse grid of Game::Area cells (world/GameArea.h) over integer cell coordinates and
// moves every area through four states: 0 nothing loaded, 1 data loaded (the area file read),
// 2 loaded and inactive (actors and path tiles made), 3 active. The mode decides how:
//   0 by the distance of each cell from the centre cell of the viewer's position (update);
//   1 every area whose file the world folder holds (in the archive set, the data folder or on
//     disk), all active;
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
//
// Game objects (world/GameObj.h) live in the game's containers, one per object type (an index
// into ObjType, registered with setObjType). The world creates them from an area's placements
// of access 0 when the area loads (every one the first time, afterwards only the constant ones,
// which are never stored), replays the area's object stream, stores the saveable objects back
// into the stream when the area drops below state 2, moves them between areas as they move,
// updates the objects of active areas once per frame and answers range queries. Object stream:
// chunks (file/ChunkWriter.h) named by the type's UID in hexadecimal, version 1 (version 0, by
// the type's name, is read too), each holding what the object's save wrote.
//
// Saved game (save, load; WorldSave.cpp): var-uint version 0, the world name as a string, then
// per area that was ever loaded or holds stored objects: the cell (two Int32), loaded_once (a
// byte), the stream's size (var-uint) and its bytes; then the end mark, two Int32 0x80000000.
// A saved game names its world: only a relative name without ".." parts is accepted, so a
// saved game never decides that area files are written outside the data folder.
#include "base/Types.h"
#include "game/Decal.h"
#include "game/MeshOverlay.h"
#include "game/MiniMap.h"
#include "game/PathGrid.h"
#include "game/PathWorld.h"
#include "game/WorldSettings.h"
#include "geometry/Grid.h"
#include "renderer/RendererPartsEngine.h"
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "memory/Memx.h"
#include "thread/SyncEvent.h"
#include "thread/SyncLock.h"
#include "thread/Thread.h"
#include "world/GameArea.h"
#include "world/GameObj.h"
#include "world/ObjContainer.h"
#include "world/WorldPathGraph.h"

namespace XN {
struct Ball;
struct Capsule;
struct Cipher;
struct OBox;
class WaterMtrl;

// A state request of areaSetState: target 0 unload, 1 data only, 2 inactive, 3 active, 4 read
// the data (in the background when the loader can).
struct AreaState {
  VecI2 xy;
  Int target;
};

// A world-level decal or mesh overlay with a life time: World::update takes each frame's time
// step from time and removes the element once it reaches 0.
struct WorldTimedDecal {
  Decal decal;
  Flt time = 0;  // seconds left
};
struct WorldTimedOverlay {
  MeshOverlay overlay;
  Flt time = 0;  // seconds left
};

class WorldClass {
 public:
  Bool release_at_once = true;     // false: hold the caches' removals while areas stream
  Bool background_loading = true;  // data-only areas are read on the loader thread
  Cipher *cipher = nullptr;        // for every read and write of area files
  void (*physics_done)() = nullptr;  // after each physics stop in update
  void (*objects_linked)() = nullptr;  // after linkReferences
  // Makes an area's data (default: a Game::Area::Data); the area owns it.
  Game::Area::Data *(*data_create)(Game::Area &owner) = nullptr;
  // Told every failed save of a changed area, with the text also written to the log.
  void (*error)(const Str &message) = nullptr;
  // Decals and mesh overlays the game puts into the world for a while (main thread); emptied by
  // del with the world.
  Memx<WorldTimedDecal> timed_decals;
  Memx<WorldTimedOverlay> timed_overlays;

  // The global World installs its renderer calls (renderer/RendererPartsEngine.h) while it exists.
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
  // world's area files the first time (the entries of the archive set and the files of the data
  // folder under a relative world path, then the files on disk); then the physics step is
  // stopped and started again, the timed decals and overlays age by the frame's time step, the
  // display advances its per-frame shader values (Display::bendFactorUpdate) and the objects are
  // updated.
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
  // The cell's area, created when missing; null for a cell beyond the grid's reach.
  Game::Area *areaGet(const VecI2 &xy);
  // The cell under a world position: (floor(x / area size), floor(z / area size)).
  VecI2 cell(const Vec &pos) const;

  // Object types: the container of type index type (an index into ObjType); a negative index
  // does nothing. Under the world lock.
  template <typename T> void setObjType(Map<UID, T> &container, Int type) { setObjType(ObjContainerOf(container), type); }
  void setObjType(const ObjContainer &container, Int type);
  ObjContainer *objContainer(Int type);  // null when type has none
  // The index of obj's type (kept in obj when it was not valid); -1 when no container makes it.
  Int objType(Game::Obj &obj);

  // Objects (main thread). Each answers false or null and leaves no object behind when the type
  // has no container, the key is taken, the run-time types differ or a read fails.
  // An object of the placement's type under its UID, placed in area (its state given by active).
  Bool objCreate(Game::Area &area, Bool active, const Game::AreaPlacement &placement, Bool constant);
  // An object of type read from f (its base record first), placed in area.
  Bool objLoad(Game::Area &area, Bool active, Int type, File &f);
  // An object of type read from f, placed by its position: kept when its cell's area is loaded
  // (else stored into that area's stream); loadedWith(arg) when arg is not 0.
  Bool objLoad(Int type, File &f, Int arg);
  // An object made from obj at matrix under *id (a new random UID without one), placed by its
  // position; true whenever it was made, also when it went into an unloaded area's stream.
  Bool objCreate(const Object &obj, const Matrix &matrix, const UID *id = nullptr);
  // The same only into a loaded cell (state 2 or 3); null, with nothing made, elsewhere.
  Game::Obj *objCreateLoaded(const Object &obj, const Matrix &matrix, const UID *id = nullptr);
  // The object of that UID; null for the zero UID. A negative type searches every container.
  Game::Obj *findObj(const UID &id, Int type = -1) const;
  // Takes obj from a game container into the world's container of its type (moved by its move
  // constructor, from's slot freed) and places it by its position; movedInWith(arg) when arg is
  // not 0. obj must be exactly a T, the type's container must make T.
  template <typename T> Bool objMoveIn(T &obj, Memx<T> &from, Int arg) {
    return typeid(obj) == typeid(T) && from.validIndex(&obj) >= 0 && objMoveIn(obj, from, typeid(T), arg);
  }
  // The reverse: an object of an area moved into a new element of to, which is returned.
  template <typename T> T *objMoveOut(T &obj, Memx<T> &to) {
    if (typeid(obj) != typeid(T)) return nullptr;
    return static_cast<T *>(objMoveOut(obj, to, typeid(T)));
  }
  // Appends every object of type (any when negative) of the loaded cells whose position lies
  // in the shape; cells outside loaded_rect are not visited. out may not be a plain array.
  void objQuery(const Ball &ball, const Memp<Game::Obj *> &out, Int type = -1) const;
  void objQuery(const Box &box, const Memp<Game::Obj *> &out, Int type = -1) const;
  void objQuery(const Capsule &capsule, const Memp<Game::Obj *> &out, Int type = -1) const;
  void objQuery(const OBox &obox, const Memp<Game::Obj *> &out, Int type = -1) const;
  // An object whose position left its area's cell arrives in to: an unloaded area (state 0 or
  // 1) stores it into its stream in modes 0 and 2 (false: the caller removes it; in mode 1 the
  // area is loaded first); otherwise it joins to, told when the area's state differs.
  Bool objMoved(Game::Area &to, Game::Obj &obj, Int old_state);
  // linkReferences of every object of the active, then the inactive areas; then objects_linked.
  void linkReferences();
  // Every object runs its area update; those that answer false are removed.
  void removeStrayObjects();
  // The objects of the active areas, each at most once per frame, after what it relies on.
  void updateObjects();
  Flt objectsTime() const { return objects_time_; }

  // Visible areas (main thread, no lock): the active areas the current frustum (Frustum) covers.
  // Nothing, the list kept, while no world is loaded or before the first streaming pass.
  // drawPrepare fills visible() front to back from the camera (CameraMatrix), taking cells
  // within the view range (D.view.range); drawPrepareUnsorted fills visibleUnsorted() row by
  // row from the lowest row, columns left to right. The renderer swaps its own lists around
  // its reflection and shadow passes.
  void drawPrepare();
  void drawPrepareUnsorted();
  const Memc<Game::Area *> &visible() const { return visible_; }
  const Memc<Game::Area *> &visibleUnsorted() const { return visible_unsorted_; }
  const Memc<Game::Area *> &visibleShadow() const { return visible_shadow_; }
  const Memc<Game::Area *> &visibleReflection() const { return visible_reflection_; }
  // The renderer's side (the global World installs it into the renderer's world calls): the
  // visible list exchanged with the water reflection's; the areas drawn for the renderer's mode:
  // prepare the visible list's areas, a shadow map the areas its view sees (collected unsorted
  // into visibleShadow), the water passes the visible areas' water bodies.
  void visibleSwapReflection();
  void draw();
  Int activeAreas() const { return active_.elms(); }
  Game::Area *activeArea(Int i) const { return UInt(i) < UInt(active_.elms()) ? active_[i] : nullptr; }
  // The area of a cell inside loaded_rect: active (state 3), or loaded (any state but 0).
  Game::Area *areaActive(const VecI2 &xy) const;
  Game::Area *areaLoaded(const VecI2 &xy) const;
  // Position queries at (x, z) through the loaded area of the cell: 0, null elsewhere.
  Flt height(const Vec2 &pos, Bool smooth) const;
  const MaterialPtr *material(const Vec2 &pos) const;
  // The water at pos: the global plane (Water) when it is drawn and pos is on or below it (depth
  // the distance below), else the first of the loaded area's water bodies holding pos, last to
  // first (its material, or Water's own without one); null when there is none.
  const WaterMtrl *water(const Vec &pos, Flt *depth = nullptr) const;

  // The 2-D path graph (world/WorldPathGraph.h) over the regions of the active areas' path grids,
  // rebuilt after every streaming pass (update, areaSetState) and by buildPathGraph: an active
  // area's region nodes follow in region order from its data's path_node (areas last to first).
  // Region nodes link to the regions their grid links (game/AreaPath.h), and to the regions of
  // active neighbouring areas whose border cells touch theirs across a side or a corner (5
  // straight across, 7 diagonally); of several links between two regions the cheapest is kept.
  void buildPathGraph();
  const WorldPathGraph &pathGraph() const { return path_graph_; }
  // The routes between two nodes (see WorldPathGraph::find and findHierarchical).
  Bool findPath(Int from, Int to, Memc<Int> &nodes) { return path_graph_.find(from, to, nodes); }
  Bool findPathHierarchical(Int from, Int to, Memc<Int> &nodes) { return path_graph_.findHierarchical(from, to, nodes); }
  // Debug drawing (immediate quads in world space, the object matrix set to the identity): a
  // region node's grid cells lying on its area's terrain, a cluster's members in turn.
  void drawPath(Int node, const Color &color);
  // The grid of the cell's area in state 2 or 3; null without one.
  AreaPath *areaPath(const VecI2 &xy) const;
  // Whether the grid cell under pos (x, z) of a loaded area (state 2 or 3, inside loaded_rect)
  // is walkable; false without one.
  Bool walkable(const Vec &pos) const;
  // The region node under pos (any area of state 2 or 3 with a grid, inside loaded_rect or not):
  // its grid cell written to grid_cell (when given), the node of its region in the graph; -1 on
  // a blocked cell, a cell in no region or without a node.
  Int pathNode(const Vec &pos, VecI2 *grid_cell = nullptr) const;

  // Saved game (see above). save removes stray objects and stores the loaded areas' objects
  // first; the file's ok state.
  Bool save(File &f);
  // Through "name@new" renamed over name: a failed save keeps the previous file.
  Bool save(const Str &name, Bool (*save)(File &f) = nullptr, Cipher *cipher = nullptr);
  // Loads the named world and restores its areas' streams and loaded_once flags (the areas stay
  // in state 0 until the mode asks for them). False, with the world unloaded, for another
  // version, a name that is absolute or holds "..", a world that does not load, a stream longer
  // than the bytes left or a short file.
  Bool load(File &f);
  Bool load(const Str &name, Bool (*load)(File &f), Cipher *cipher = nullptr);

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
  void listAreaFolder(const Str &folder);  // the disk files of folder named as cells
  void ageTimed();
  void holdCaches(Bool on);
  void recordReleases(Bool on);
  Bool readArea(Game::Area &area, File &file);
  Bool saveArea(Game::Area &area);
  void leaveList(Game::Area &area);
  void areaSwitch(Game::Area &area, Bool active);  // 2 -> 3 or 3 -> 2
  void addProgress(Bool progress);
  Bool objMoveIn(Game::Obj &obj, _Memx &from, const std::type_info &type, Int arg);
  Ptr objMoveOut(Game::Obj &obj, _Memx &to, const std::type_info &type);
  Game::Obj *objMake(Int type, const UID &id);  // null when there is no container or id is taken
  Game::Obj *objRead(Int type, File &f);        // made under the UID it reads; null on failure
  Game::Obj *objMakeAt(const Object &obj, const Matrix &matrix, const UID *id);  // created at matrix
  void objPlace(Game::Obj &obj, Game::Area &area, Bool active);
  void objRemove(Game::Obj &obj);
  void updateObj(Game::Obj &obj);
  void areaCreateObjects(Game::Area &area, Bool active);  // placements and stream
  void areaStoreObjects(Game::Area &area);
  void areaRemoveObjects(Game::Area &area);
  // The row spans of the frustum over active_rect; false when no row has one.
  Bool visibleSpans(RectI &bounds);
  Bool visibleCell(const VecI2 &xy) const;  // inside its row's span, loaded_rect, and active
  void collectUnsorted(Memc<Game::Area *> &list);
  // The grid of an area of state 2 or 3 under pos and its cell there; null without one.
  AreaPath *pathCellAt(const Game::Area *area, const Vec &pos, VecI2 &cell) const;
  void pathEdges(const Game::Area &area, Memc<WorldPathEdge> &edges) const;
  template <typename Shape> void objQueryShape(const Shape &shape, const Memp<Game::Obj *> &out, Int type) const;

  // What the renderer's frame calls of the world.
  struct RendererCalls : RendererWorldCalls {
    WorldClass &world;
    explicit RendererCalls(WorldClass &w) : world(w) {}
    void visibleAreasUpdate() override { world.drawPrepare(); }
    void visibleAreasSwap() override { world.visibleSwapReflection(); }
    void draw() override { world.draw(); }
  } renderer_calls_{*this};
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
  Memc<Game::Area *> active_, inactive_, data_only_, load_queue_, visible_, visible_unsorted_, visible_shadow_, visible_reflection_;
  Memc<VecI2> draw_rows_;  // per row from active_rect's lowest row - 1: the columns min (x), max (y)
  Grid<Game::Area> grid_;
  PathWorld path_world_;
  PathGrid path_grid_;
  MiniMap mini_map_;
  WorldSettings settings_;
  Memc<ObjContainer> obj_types_;
  WorldPathGraph path_graph_;
  Int link_requests_ = 0;
  Flt objects_time_ = 0;
  Memc<Ptr> held_[6];  // "Material", "Water Material", "PhysBody", "Mesh", "Object", "Environment"
  SyncLock lock_;
  Thread loader_;
  SyncEvent loader_event_;
};
extern WorldClass World;

// Makes the folders folder + "/Area" and saves settings to folder + "/Settings"; whether the
// settings were saved.
Bool CreateWorld(const Str &folder, const WorldSettings &settings);

// Moves obj from one plain container to another of the same element type (by its move
// constructor; from's slot freed) and returns it there; obj itself when the two are one, null
// when obj is not exactly a T of from.
template <typename T> T *MoveObj(T &obj, Memx<T> &from, Memx<T> &to) {
  if (&from == &to) return &obj;
  if (typeid(obj) != typeid(T) || from.validIndex(&obj) < 0) return nullptr;
  T &moved = to.New();
  moved.~T();
  new (&moved) T(std::move(obj));
  from.removeData(&obj);
  moved.resolveLinks();
  return &moved;
}
}  // namespace XN
