// The world's streaming passes: the frame step, the distance passes of modes 0 and 1, the game's
// requests of mode 2, the rectangles and the loader thread.
#include <algorithm>
#include <cmath>

#include "calc/TextValue.h"
#include "file/FindFile.h"
#include "file/PakSet.h"
#include "graphics/Display.h"
#include "physics/Physics.h"
#include "platform/DataPath.h"
#include "platform/PathSplit.h"
#include "services/ErrorExit.h"
#include "services/Time.h"
#include "string/TextCompare.h"
#include "world/World.h"

namespace XN {
namespace {
// A pass over cells: the world and the scratch file of its reads.
struct WorldPass {
  WorldClass *world;
  File *file;
};

// A cell's area file name read back as its cell: exactly the text the world writes ("x, y").
Bool WorldAreaName(const Str &name, VecI2 &xy) {
  // The name counts only if writing the cell gives it back: "3,4" lacks the space of "3, 4" and is
  // refused, whatever TextVecI2 makes of it.
  xy = TextVecI2(name);
  return !Compare(Str(Str() + xy.x + ", " + xy.y), name, true);
}
}  // namespace

// Counts an area if reaching the target takes it up from a state below its data. The sum decides
// whether the caches are held during the transitions, so it has to be complete before the first of
// them.
void WorldClass::countWork(Game::Area &area, Int target) {
  if (((target == 2 || target == 3) && area.state <= 1) || (target == 4 && area.state == 0)) to_load_++;
}

// Counts the pending loads, applies the target states and fills the loader's queue, all under the
// lock; the path graph comes afterwards because it numbers the areas that ended up active. In mode
// 0 with centre 10 and range 3, cells 6 to 14 are brought to their targets and 5 to 15 are checked
// for the queue.
void WorldClass::updateAreas() {
  RectI r(centre_, centre_);
  r.extend(range_areas_ + 1);
  File file;
  WorldPass pass{this, &file};
  Bool held = false;
  {
    SyncLocker locker(lock_);
    to_load_ = 0;
    const GridFunc count = [](_Cell &cell, Ptr user) {
      WorldClass &w = *static_cast<WorldPass *>(user)->world;
      Game::Area &a = *Grid<Game::Area>::data(&cell);
      w.countWork(a, w.targetState(a.xy));
    };
    const GridFunc apply = [](_Cell &cell, Ptr user) {
      WorldPass &p = *static_cast<WorldPass *>(user);
      Game::Area &a = *Grid<Game::Area>::data(&cell);
      p.world->applyTarget(a, p.world->targetState(a.xy), *p.file);
    };
    if (mode_ == 1) {
      grid_.func(count, &pass);
      grid_.func(apply, &pass);
    } else {
      // Makes the missing cells of r while counting, so the later pass over r finds them all.
      grid_.funcCreate(r, count, &pass);
      held = to_load_ > 0 && !release_at_once;
      if (held) holdCaches(true);
      // Areas that a move left outside r are reached through these lists; the pass over r would
      // miss them.
      for (const Memc<Game::Area *> *list : {&active_, &inactive_, &data_only_}) {
        const Memc<Game::Area *> areas = *list;  // the transitions move areas between the lists
        for (Int i = areas.elms() - 1; i >= 0; i--) applyTarget(*areas[i], targetState(areas[i]->xy), file);
      }
      grid_.func(r, apply, &pass);
    }
    r.extend(1);
    load_queue_.clear();
    if (background_loading && loader_.created() && mode_ == 0)
      grid_.funcCreate(
          r,
          [](_Cell &cell, Ptr user) {
            WorldClass &w = *static_cast<WorldPass *>(user)->world;
            Game::Area *a = Grid<Game::Area>::data(&cell);
            if (a->state == 0 && w.targetState(a->xy) == 1) w.load_queue_.add(a);
          },
          &pass);
    if (load_queue_.elms()) loader_event_.on();
  }
  if (held) holdCaches(false);
  updateRects();
  buildPathGraph();
  if (mode_ == 0 && mini_map_.settings().areas_per_image > 0) {
    const Int per = mini_map_.settings().areas_per_image;
    // Rounds down for negative cells too: with 4 areas per image, area -1 falls in image -1, where
    // an integer division would give 0.
    const auto down = [per](Int v) { return Int(std::floor(Dbl(v) / per)); };
    const RectI images({down(r.min.x), down(r.min.y)}, {down(r.max.x), down(r.max.y)});
    mini_map_.keep(&images);
  }
  releaseHeld();
}

void WorldClass::areaSetState(const Memp<AreaState> &areas, Bool unload_others) {
  if (mode_ != 2) return;
  progress_ = 0;
  File file;
  Bool held = false;
  {
    SyncLocker locker(lock_);
    to_load_ = 0;
    Int losing = 0;
    for (Int i = 0; i < areas.elms(); i++) {
      Game::Area *a = Grid<Game::Area>::data(grid_.get(areas[i]->xy));
      if (!a) continue;
      countWork(*a, areas[i]->target);
      if (areas[i]->target <= 1 && a->state >= 2) losing++;
    }
    // Holding is considered only when the call also takes something away: the unlisted areas, or a
    // listed one that falls from state 2 or above to 1 or below.
    if (unload_others || losing) {
      held = to_load_ > 0 && !release_at_once;
      if (held) holdCaches(true);
    }
    load_queue_.clear();
    for (Int i = 0; i < areas.elms(); i++) {
      Game::Area *a = Grid<Game::Area>::data(grid_.get(areas[i]->xy));
      if (!a) continue;
      // Marks the requested areas for the pass below, which unloads the unmarked ones and clears
      // the marks for the next call.
      if (unload_others) a->kept = true;
      applyTarget(*a, areas[i]->target, file);
      // Tested after applyTarget, so an area it has already brought past state 0 is not queued.
      if (background_loading && loader_.created() && areas[i]->target == 1 && a->state == 0) load_queue_.add(a);
    }
    if (unload_others)
      grid_.func(
          [](_Cell &cell, Ptr user) {
            Game::Area &a = *Grid<Game::Area>::data(&cell);
            if (a.kept) a.kept = false;
            else static_cast<WorldClass *>(user)->areaUnload(a);
          },
          this);
    if (load_queue_.elms()) loader_event_.on();
  }
  if (held) holdCaches(false);
  if (unload_others) releaseHeld();
  updateRects();
  buildPathGraph();
}

void WorldClass::updateRects() {
  if (mode_ == 0) {
    active_rect_ = RectI(centre_, centre_);
    active_rect_.extend(range_areas_);
    loaded_rect_ = active_rect_;
    loaded_rect_.extend(2);
  } else if (mode_ == 1) {
    if (!grid_.size(loaded_rect_)) loaded_rect_ = RectI({0, 0}, {-1, -1});
    active_rect_ = loaded_rect_;
  } else {
    struct Rects {
      RectI active{{0, 0}, {-1, -1}}, loaded{{0, 0}, {-1, -1}};
      Bool any_active = false, any_loaded = false;
    } rects;
    grid_.func(
        [](_Cell &cell, Ptr user) {
          Rects &r = *static_cast<Rects *>(user);
          const Game::Area &a = *Grid<Game::Area>::data(&cell);
          const auto grow = [&a](RectI &rect, Bool &any) {
            if (any) rect.include(a.xy);
            else rect = RectI(a.xy, a.xy), any = true;
          };
          if (a.state == 3) grow(r.active, r.any_active);
          if (a.state != 0) grow(r.loaded, r.any_loaded);
        },
        &rects);
    active_rect_ = rects.active;
    loaded_rect_ = rects.loaded;
  }
  // Long keeps the difference of far apart cells from overflowing. It is one less than the number
  // of cells: 0 to 16383 passes, 0 to 16384 ends in ErrorExit.
  const Long width = Long(loaded_rect_.max.x) - loaded_rect_.min.x, height = Long(loaded_rect_.max.y) - loaded_rect_.min.y;
  if (width >= 0x4000 || height >= 0x4000)
    ErrorExit(Str("Loaded 'Game.Area' coverage exceeds allowed memory limits!\nLoaded Area coordinates:\nMin: ") + loaded_rect_.min +
              ", Max: " + loaded_rect_.max + "\nWidth: " + width + ", Height: " + height + "\nTotal Areas: " + width * height);
  grid_.fastAccess(&loaded_rect_);
  // Two rows more than the active rectangle has: 7 to 13 gives 9, and an empty one, 0 to -1, gives
  // 2.
  draw_rows_.setNum(std::max(0, active_rect_.max.y - active_rect_.min.y + 3));
}

void WorldClass::listAreaFolder(const Str &folder) {
  for (FindFile find(folder); find.next();) {
    VecI2 xy;
    if (find.type == FILE_KIND_FILE && WorldAreaName(find.name, xy)) grid_.get(xy);
  }
}

// A relative world is read as every name is: from the archive set, the disk and the data folder,
// so its area files are gathered from all three (a cell is made once whichever has it).
void WorldClass::listAreaFiles() {
  SyncLocker locker(lock_);
  const Str folder = path_ + "Area";
  if (!IsFullPath(folder)) {
    {
      SyncLocker paks(Paks.lock());
      if (const MergedFile *m = Paks.find(folder))
        for (Int i = 0; i < m->children_num; i++) {
          const PakFile &entry = *Paks.files()[m->first_child + i].file;
          VecI2 xy;
          if (!(entry.flags & PAK_FILE_FOLDER) && WorldAreaName(Str(entry.name), xy)) grid_.get(xy);
        }
    }
    // With no data path this would repeat the listing below.
    if (DataPath().length()) listAreaFolder(DataPath() + folder);
  }
  listAreaFolder(folder);
}

void WorldClass::ageTimed() {
  const Flt step = Flt(Time.delta);
  // Backwards, so a removal does not disturb the indices still to be visited.
  for (Int i = timed_decals.elms() - 1; i >= 0; i--)
    if ((timed_decals[i].time -= step) <= 0) timed_decals.removeValid(i, true);
  for (Int i = timed_overlays.elms() - 1; i >= 0; i--)
    if ((timed_overlays[i].time -= step) <= 0) timed_overlays.removeValid(i, true);
}

void WorldClass::update(const Vec2 &pos) {
  frame_++;
  hold_states_ = false;
  progress_ = 0;
  if (path_.length()) {
    if (mode_ == 0) {
      const Flt size = settings_.areaSize();
      // The centre follows only after a move of more than one area size on an axis, so going to
      // and fro over a border does not restream. With size 32, moving from 31 to 33 enters cell 1
      // but keeps centre 0; at 64 the centre becomes 2.
      if (!started_ || std::max(std::fabs(pos.x - last_pos_.x), std::fabs(pos.y - last_pos_.y)) > size) {
        const Flt inv = 1 / size;
        const VecI2 c(Int(std::floor(pos.x * inv)), Int(std::floor(pos.y * inv)));
        if (!started_ || c.x != centre_.x || c.y != centre_.y) {
          last_pos_ = pos;
          centre_ = c;
          started_ = true;
          updateAreas();
        }
      }
    } else if (mode_ == 1) {
      // Mode 1 streams once per start: the cells made from the file names are the ones updateAreas
      // then walks.
      if (!started_) {
        started_ = true;
        listAreaFiles();
        updateAreas();
      }
    } else {
      started_ = true;
    }
  }
  if (link_requests_) linkReferences();
  if (Physics.created()) {
    // physics_done is called between two steps, after the last one is stopped and before the next
    // is started with this frame's time.
    Physics.stopSimulation();
    if (physics_done) physics_done();
    Physics.startSimulation(Flt(Time.delta));
  }
  ageTimed();
  D.bendFactorUpdate();
  removeStrayObjects();
  updateObjects();
}

// One call serves one wake-up. The wait comes before the lock, so the main thread can fill the
// queue meanwhile, and a stop request is noticed only once the event is signalled.
Bool WorldClass::LoaderBody(Thread &thread) {
  WorldClass &w = *static_cast<WorldClass *>(thread.user());
  w.loader_event_.wait();
  if (thread.wantStop()) return false;
  SyncLocker locker(w.lock_);
  File file;
  // The queue is checked anew each round, since the main thread may have cleared or refilled it
  // while the lock was off.
  while (w.load_queue_.elms()) {
    Game::Area *a = w.load_queue_.pop();
    w.areaLoadData(*a, false, file);
    if (w.load_queue_.elms()) {  // let the main thread in between areas
      w.lock_.off();
      w.lock_.on();
    }
  }
  return true;
}
}  // namespace XN
