/*
 * Opens and closes a world and works out, from a cell's distance to the centre cell, how far its
 * area should be loaded. A non-empty path_ marks a world as present: del does its unloading only
 * then, and path obstacles are given the world's path data only then. loadTry runs del first, so
 * nothing of the previous world mixes with the new settings. Cache elements released by an unload
 * can stay referenced in held_ until releaseHeld lets them go.
 */
#include "world/World.h"

#include <cmath>

#include "file/File.h"
#include "file/FileInfo.h"
#include "game/Object.h"
#include "game/PathObstacle.h"
#include "image/ImageAtlas.h"
#include "image/ImagePtr.h"
#include "math/VecCompare.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshPtr.h"
#include "physics/PhysBody.h"
#include "renderer/EnvironmentPtr.h"
#include "renderer/WaterMtrl.h"
#include "services/ErrorExit.h"
#include "services/Log.h"
#include "services/Language.h"
#include "services/Time.h"

namespace XN {
WorldClass World;

namespace {
// The caches whose released elements a world unload records for the next load, in held_ order.
_Cache *const WorldHeldCaches[6] = {&Materials, &WaterMtrls, &PhysBodies, &Meshes, &ObjectCache, &Environments};
// The caches whose delayed removal a streaming pass holds.
_Cache *const WorldStreamCaches[8] = {&Environments, &ObjectCache, &Meshes, &PhysBodies, &WaterMtrls, &Materials, &ImageAtlases, &ImageCache};

// PathObstacle's world when it is given none: the loaded world's.
struct WorldPathWorldCalls : ManagedPathWorldCalls {
  PathWorld *pathWorld() override { return World.path().length() ? &World.pathWorld() : nullptr; }
} WorldPathWorld;
// The constant exists only to run use() during static initialisation; standing below World in the
// same file, it runs after World is constructed.
const Bool WorldPathWorldInstalled = (ManagedPathWorld.use(&WorldPathWorld), true);

Int RoundHalfUp(Dbl v) { return Int(std::floor(v + 0.5)); }

}  // namespace

WorldClass::WorldClass() : grid_(this) {
  path_grid_.create(128, 128);
  rangeChanged();
  if (this == &World) RendererWorld.use(&renderer_calls_);
}

WorldClass::~WorldClass() {
  loader_.stop();
  lock_.on();
  load_queue_.clear();
  lock_.off();
  // Raised after the queue is emptied, so a loader thread waiting on the event wakes and finds no
  // work left. The lock is let go beforehand because that thread works under it too.
  loader_event_.on();
  loader_.del();
  del(false);
  if (&RendererWorld.used() == &renderer_calls_) RendererWorld.use(nullptr);
}

Str WorldClass::areaFile(const VecI2 &xy) const { return path_ + "Area/" + xy.x + ", " + xy.y; }

void WorldClass::rangeChanged() {
  const Int old = range_areas_;
  range_areas_ = Int(range_ / settings_.areaSize() + 2.2f);
  // Worked example: range 96 with area size 32 gives 3 + 2.2, cut to 5 areas. The squared limits
  // are then 30 for active (30.25 rounded), 48 for loaded (47.8 rounded) and 62 for data only.
  const Dbl r = range_areas_;
  active_d2_ = RoundHalfUp(Dbl(Flt(r + 0.5f) * Flt(r + 0.5f)));
  loaded_d2_ = RoundHalfUp((r + 0.5 + 1.414213562373095) * (r + 0.5 + 1.414213562373095));
  // The cache threshold is cut to an integer, not rounded: 62 for five areas (62.6).
  cache_d2_ = Int(std::floor((r + 1.5 + 1.414213562373095) * (r + 1.5 + 1.414213562373095)));
  if (mode_ == 0 && started_ && range_areas_ != old) updateAreas();
}

WorldClass &WorldClass::range(Flt range) {
  if (!Equal(range, range_)) {
    range_ = range;
    rangeChanged();
  }
  return *this;
}

WorldClass &WorldClass::mode(Int mode) {
  if (mode != mode_) {
    // Unloading comes before the switch, so areas loaded under the old mode's rules are not
    // carried into the new one.
    del(false);
    mode_ = mode;
  }
  return *this;
}

Int WorldClass::targetState(const VecI2 &xy) const {
  if (mode_ == 1) return 3;
  if (mode_ != 0) return 0;
  // With limits 30, 48 and 62, a cell 4 and 3 away from the centre (25) is active, 5 and 3 (34)
  // inactive, 7 and 1 (50) data only, and 8 and 0 (64) not loaded.
  const Long dx = xy.x - centre_.x, dy = xy.y - centre_.y, d2 = dx * dx + dy * dy;
  return d2 <= active_d2_ ? 3 : d2 <= loaded_d2_ ? 2 : d2 <= cache_d2_ ? 1 : 0;
}

Game::Area *WorldClass::area(const VecI2 &xy) const { return Grid<Game::Area>::data(grid_.find(xy)); }

void WorldClass::holdCaches(Bool on) {
  for (_Cache *cache : WorldStreamCaches) on ? cache->delayRemoveInc() : cache->delayRemoveDec();
}

void WorldClass::recordReleases(Bool on) {
  recording_ = on;
  for (Int i = 0; i < 6; i++) WorldHeldCaches[i]->keepReleased(on ? &held_[i] : nullptr);
}

void WorldClass::releaseHeld() {
  for (Int i = 0; i < 6; i++) {
    _Cache &cache = *WorldHeldCaches[i];
    cache.lock();
    for (Int e = 0; e < held_[i].elms(); e++) cache.decRef(held_[i][e]);
    held_[i].del();
    cache.unlock();
  }
}

void WorldClass::resetDisplay() {
  SyncLocker locker(lock_);
  for (Memc<Game::Area *> *list : {&active_, &inactive_, &data_only_})
    for (Game::Area *a : *list) a->refreshDisplay();
}

void WorldClass::del(Bool release_held) {
  SyncLocker locker(lock_);
  // Stands before the early return, so held elements can be released even when no world is loaded.
  if (release_held) releaseHeld();
  if (!path_.length()) return;
  Bool record = false;
  if (!release_held && !release_at_once) {
    record = true;
    // Recording starts only when all six lists are empty; if one still holds elements from an
    // earlier unload, this unload releases its own without recording them.
    for (const Memc<Ptr> &held : held_) record &= !held.elms();
    if (record) recordReleases(true);
  }
  load_queue_.clear();
  removeStrayObjects();
  grid_.func(
      [](_Cell &cell, Ptr user) {
        if (Game::Area *a = Grid<Game::Area>::data(&cell)) static_cast<WorldClass *>(user)->areaUnload(*a);
      },
      this);
  for (const ObjContainer &c : obj_types_) c.clear();
  link_requests_ = 0;
  // A changed area whose save failed is still loaded as data: report that it is dropped now.
  for (Game::Area *a : data_only_) {
    const Str text = Str("World: the changes of area \"") + areaFile(a->xy) + "\" are lost";
    LogLine(text);
    if (error) error(text);
  }
  // The maximum lies below the minimum, which makes both rectangles empty.
  active_rect_ = loaded_rect_ = RectI({0, 0}, {-1, -1});
  active_.del();
  inactive_.del();
  visible_.del();
  visible_unsorted_.del();
  visible_shadow_.del();
  visible_reflection_.del();
  draw_rows_.del();
  data_only_.del();
  load_queue_.del();
  path_world_.del();
  path_graph_.clear();
  timed_decals.del();
  timed_overlays.del();
  grid_.fastAccess(nullptr);
  grid_.del();
  mini_map_.del();
  settings_.reset();
  id_.zero();
  name_.clear();
  path_.clear();
  last_pos_ = Vec2(0, 0);
  centre_ = VecI2(0, 0);
  started_ = false;
  // Recording stays on until the areas, containers, grid and settings are gone, so references
  // dropped by any of them can still be recorded.
  if (record) recordReleases(false);
  Time.skipUpdate();
}

Bool WorldClass::loadTry(const Str &name) {
  del(false);
  if (!name.length()) return true;
  SyncLocker locker(lock_);
  if (FileExists(name)) {
    id_ = FileNameID(name);
    name_ = name;
    // Set before the settings are read, so that when they fail the del(false) below does a full
    // clean-up instead of returning early. That call takes lock_ again while this function holds
    // it, so the lock must allow re-entry by the same thread.
    path_ = name;
    const Char last = name[name.length() - 1];
    if (last != '/' && last != '\\') path_ += '\\';
    settings_.reset();
    if (settings_.load(path_ + "Settings")) {
      // The new settings may bring another area size, which changes the number of areas in range;
      // started_ is still false here, so no area update is triggered.
      rangeChanged();
      if (!path_world_.create(settings_.areaSize())) ErrorExit(u"Can't initialize PathWorld");
      mini_map_.load(name);
      // The thread is created by the first successful load and kept for later worlds, since del
      // does not end it.
      if (!loader_.created()) loader_.create(LoaderBody, this);
      return true;
    }
  }
  del(false);
  return false;
}

Bool WorldClass::loadTry(const UID &id) {
  // An invalid id becomes an empty name, which only unloads the current world and counts as
  // success.
  if (!id.valid()) return loadTry(Str());
  Char name[UID::FileNameLength + 1];
  return loadTry(Str(id.fileName(name)));
}

void WorldClass::load(const Str &name) {
  if (!loadTry(name))
    ErrorExit(LanguageText(Str("Can't load world \"") + name + "\".", LANG_POLISH, Str(u"Nie można wczytać świata \"") + name + "\"."));
}

void WorldClass::load(const UID &id) {
  Char name[UID::FileNameLength + 1];
  load(id.valid() ? Str(id.fileName(name)) : Str());
}
}  // namespace XN
