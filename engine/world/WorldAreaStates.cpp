// The six transitions of an area between its states, the target dispatch, and the reading and
// saving of area files.
#include <algorithm>

#include "file/FileChange.h"
#include "file/FileReplace.h"
#include "game/PathMesh.h"
#include "services/Log.h"
#include "services/Time.h"
#include "world/World.h"

namespace XN {
void WorldClass::applyTarget(Game::Area &area, Int target, File &file) {
  // A request made while states are held is dropped, not queued, so the caller has to ask again
  // later.
  if (hold_states_) return;
  const Int state = area.state;
  switch (target) {
    case 0:
      if (state >= 1) areaUnload(area);
      break;
    case 1:
      if (state >= 2) areaUnloadToData(area);
      break;
    case 2:
      if (state <= 1) areaLoad(area, false, file);
      else if (state == 3) areaDeactivate(area);
      break;
    case 3:
      if (state <= 1) areaLoad(area, true, file);
      else if (state == 2) areaActivate(area);
      break;
    case 4:
      if (state == 0) areaLoadData(area, true, file);
      break;
  }
}

// On failure area.data stays null and both callers carry on regardless: a cell without a readable
// file still passes through the states, which is why the transitions test data before using it.
Bool WorldClass::readArea(Game::Area &area, File &file) {
  if (file.read(areaFile(area.xy), cipher)) {
    area.data = data_create ? data_create(area) : new Game::Area::Data(area);
    area.data->load(file);  // what a damaged file held up to the damage is used
  }
  file.del();
  return area.data != nullptr;
}

void WorldClass::addProgress(Bool progress) {
  // With to_load_ at 4 each counted area adds 0.25. Testing for a positive count avoids a division
  // by zero, and the clamp keeps surplus loads from passing 1.
  if (progress && to_load_ > 0) progress_ = std::min(1.f, std::max(0.f, progress_ + 1.f / to_load_));
}

void WorldClass::leaveList(Game::Area &area) {
  // The list is chosen by the area's current state, so this must run before area.state changes;
  // otherwise the wrong list is searched and the old one keeps its pointer.
  Memc<Game::Area *> &list = area.state == 3 ? active_ : area.state == 2 ? inactive_ : data_only_;
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == &area) return list.remove(i, true);
}

void WorldClass::areaLoadData(Game::Area &area, Bool progress, File &file) {
  SyncLocker locker(lock_);
  if (area.state != 0) return;
  readArea(area, file);
  data_only_.add(&area);
  area.state = 1;
  addProgress(progress);
}

void WorldClass::areaLoad(Game::Area &area, Bool active, File &file) {
  SyncLocker locker(lock_);
  if (area.state > 1) return;
  if (area.state == 0) readArea(area, file);
  // area.state still holds 0 or 1 here, so the coming state is passed as active. This must also
  // precede setting loaded_once below, which decides whether the one-time placements are made.
  areaCreateObjects(area, active);
  // An area in state 0 is in no list, so only state 1 has one to leave.
  if (area.state == 1) leaveList(area);
  (active ? active_ : inactive_).add(&area);
  area.state = active ? 3 : 2;
  if (Game::Area::Data *data = area.data) {
    data->createActors();
    if (data->path_mesh) path_world_.setTile(*data->path_mesh, true);
    data->loaded();
    active ? data->active() : data->inactive();
  }
  area.loaded_once = true;
  addProgress(true);
  Time.skipUpdate();
}

void WorldClass::areaActivate(Game::Area &area) { areaSwitch(area, true); }
void WorldClass::areaDeactivate(Game::Area &area) { areaSwitch(area, false); }

void WorldClass::areaSwitch(Game::Area &area, Bool active) {
  SyncLocker locker(lock_);
  if (area.state != (active ? 2 : 3)) return;
  // A callback may shorten the list, so i is checked again before each use. The objects are told
  // while area.state still has its old value.
  for (Int i = area.objs.elms() - 1; i >= 0; i--)
    if (i < area.objs.elms()) active ? area.objs[i]->areaActivated() : area.objs[i]->areaDeactivated();
  leaveList(area);
  (active ? active_ : inactive_).add(&area);
  area.state = active ? 3 : 2;
  if (area.data) active ? area.data->active() : area.data->inactive();
}

void WorldClass::areaUnloadToData(Game::Area &area) {
  SyncLocker locker(lock_);
  if (area.state < 2) return;
  if (Game::Area::Data *data = area.data) {
    data->unload();
    data->deleteActors();
  }
  // Storing reads area.objs, which areaRemoveObjects empties, so the order of the two decides
  // whether the objects survive.
  areaStoreObjects(area);
  if (area.data && area.data->path_mesh) path_world_.clearTile(area.xy);
  areaRemoveObjects(area);
  leaveList(area);
  data_only_.add(&area);
  area.state = 1;
}

Bool WorldClass::saveArea(Game::Area &area) {
  File data;
  const Str name = areaFile(area.xy);
  // The data is built in memory first, so a failing save never reaches the disk; only finished
  // bytes are copied into the replacement file.
  if (data.writeMem(64 << 10) && area.data->save(data) && data.pos(0)) {
    CreateFolders(path_ + "Area");
    FileReplace replace;
    if (replace.begin(name, cipher) && data.copyTo(replace.file()) && replace.commit()) return true;
  }
  const Str text = Str("World: can't save area \"") + name + "\", its changes stay loaded";
  LogLine(text);
  if (error) error(text);
  return false;
}

void WorldClass::areaUnload(Game::Area &area) {
  SyncLocker locker(lock_);
  if (area.state < 1) return;
  Game::Area::Data *data = area.data;
  if (area.state > 1) {
    areaStoreObjects(area);
    if (data) {
      data->deleteActors();
      if (data->path_mesh) path_world_.clearTile(area.xy);
    }
    areaRemoveObjects(area);
  }
  leaveList(area);
  // unsaved remembers an earlier failed save, so the write is tried again even if changed() now
  // answers false.
  if (data && (area.unsaved || data->changed())) {
    area.unsaved = !saveArea(area);
    if (area.unsaved) {  // kept as data for the next unload to save again
      data_only_.add(&area);
      area.state = 1;
      return;
    }
  }
  // Only the data is freed. The area keeps its object stream and loaded_once, from which the next
  // areaLoad restores its objects.
  delete data;
  area.data = nullptr;
  area.state = 0;
}
}  // namespace XN
