// The world's game objects: the type table, creating, loading, moving, finding, querying and
// updating objects, and an area's objects as it loads and unloads.
#include <algorithm>
#include <cmath>

#include "file/ChunkReader.h"
#include "geometry/BallCuts.h"
#include "geometry/BoxCuts.h"
#include "geometry/CapsuleCuts.h"
#include "services/Time.h"
#include "world/World.h"

namespace XN {
namespace {
// A box is its own bound; being no template, this overload is preferred over the one below for a
// Box.
Box WorldQueryBounds(const Box &box) { return box; }
template <typename Shape> Box WorldQueryBounds(const Shape &shape) { return Box().from(shape); }
}  // namespace

Game::Area *WorldClass::areaGet(const VecI2 &xy) { return Grid<Game::Area>::data(grid_.get(xy)); }

// Rounding down, not towards zero, keeps the cells beside the origin apart: with area size 32, x =
// -1 gives cell -1, where truncation would give 0 and merge it with the cell of x = 1.
VecI2 WorldClass::cell(const Vec &pos) const {
  const Flt size = areaSize();
  return VecI2(Int(std::floor(pos.x / size)), Int(std::floor(pos.z / size)));
}

void WorldClass::setObjType(const ObjContainer &container, Int type) {
  if (type < 0) return;
  SyncLocker locker(lock_);
  while (obj_types_.elms() <= type) obj_types_.New();
  obj_types_[type] = container;
}

ObjContainer *WorldClass::objContainer(Int type) {
  // The unsigned comparison rejects negative types too, as -1 turns into the largest UInt.
  return UInt(type) < UInt(obj_types_.elms()) && obj_types_[type].map ? &obj_types_[type] : nullptr;
}

Int WorldClass::objType(Game::Obj &obj) {
  const std::type_info &type = typeid(obj);
  // The remembered index is trusted only if that container makes exactly obj's run-time type,
  // because an object from another container may carry an index that means something else here.
  // Otherwise the table is searched and the index corrected.
  if (const ObjContainer *c = objContainer(obj.type_index); c && *c->type == type) return obj.type_index;
  for (Int i = obj_types_.elms() - 1; i >= 0; i--)
    if (obj_types_[i].map && *obj_types_[i].type == type) return obj.type_index = i;
  return -1;
}

Game::Obj *WorldClass::objMake(Int type, const UID &id) {
  ObjContainer *c = objContainer(type);
  Game::Obj *o = c ? c->make(id) : nullptr;
  if (!o) return nullptr;
  o->world(*this);
  o->type_index = type;
  o->id = id;
  return o;
}

void WorldClass::objRemove(Game::Obj &obj) {
  if (ObjContainer *c = objContainer(obj.typeIndex())) c->remove(obj);
}

void WorldClass::objPlace(Game::Obj &obj, Game::Area &area, Bool active) {
  obj.setArea(&area);
  active ? obj.areaActivated() : obj.areaDeactivated();
  // Counts placements since the last linkReferences, which sets it back to 0.
  link_requests_++;
}

Bool WorldClass::objCreate(Game::Area &area, Bool active, const Game::AreaPlacement &placement, Bool constant) {
  Game::Obj *o = objMake(ObjType.find(placement.obj.type()), placement.id);
  if (!o) return false;
  o->constant = constant;
  o->create(placement.obj);
  o->resolveLinks();
  objPlace(*o, area, active);
  return true;
}

Game::Obj *WorldClass::objRead(Int type, File &f) {
  // The real UID is part of the data being read, so the object is made under a temporary key and
  // rekeyed once load has filled in o->id. Any failure removes it, which also frees the temporary
  // key for the next read.
  Game::Obj *o = objMake(type, UIDZero);
  if (!o) return nullptr;
  if (!o->load(f) || !o->id.valid() || !objContainer(type)->rekey(UIDZero, o->id)) {  // a taken UID is refused too
    objRemove(*o);
    return nullptr;
  }
  o->resolveLinks();
  return o;
}

Bool WorldClass::objLoad(Game::Area &area, Bool active, Int type, File &f) {
  Game::Obj *o = objRead(type, f);
  if (o) objPlace(*o, area, active);
  return o;
}

Bool WorldClass::objLoad(Int type, File &f, Int arg) {
  Game::Obj *o = objRead(type, f);
  if (!o) return false;
  // The hook runs before the object is placed, so it also reaches one that updateArea sends
  // straight into an unloaded area's stream. The result is true in that case as well: it reports
  // that the object was read, not that it still exists.
  if (arg) o->loadedWith(arg);
  if (o->updateArea()) link_requests_++;
  else objRemove(*o);
  return true;
}

Game::Obj *WorldClass::objMakeAt(const Object &obj, const Matrix &matrix, const UID *id) {
  UID key;
  if (id) key = *id;
  else key.randomize();
  Game::Obj *o = objMake(ObjType.find(obj.type()), key);
  if (!o) return nullptr;
  Object placed(obj);
  placed.matrix = matrix;
  o->create(placed);
  o->resolveLinks();
  return o;
}

Bool WorldClass::objCreate(const Object &obj, const Matrix &matrix, const UID *id) {
  Game::Obj *o = objMakeAt(obj, matrix, id);
  if (!o) return false;
  if (o->updateArea()) link_requests_++;
  else objRemove(*o);  // stored into its unloaded area's stream
  return true;
}

Game::Obj *WorldClass::objCreateLoaded(const Object &obj, const Matrix &matrix, const UID *id) {
  Game::Area *a = area(cell(matrix.pos));
  // Checked before anything is made, so a refusal leaves nothing to undo.
  if (!a || a->state < 2) return nullptr;
  Game::Obj *o = objMakeAt(obj, matrix, id);
  if (o) objPlace(*o, *a, a->state == 3);
  return o;
}

Game::Obj *WorldClass::findObj(const UID &id, Int type) const {
  if (!id.valid()) return nullptr;
  if (type >= 0) return UInt(type) < UInt(obj_types_.elms()) ? obj_types_[type].find(id) : nullptr;
  for (Int i = obj_types_.elms() - 1; i >= 0; i--)
    if (Game::Obj *o = obj_types_[i].find(id)) return o;
  return nullptr;
}

Bool WorldClass::objMoveIn(Game::Obj &obj, _Memx &from, const std::type_info &type, Int arg) {
  ObjContainer *c = objContainer(objType(obj));  // this world's table, whichever world made obj
  // The object is relocated through untyped slots, so both its exact type and the element size
  // must match. Every refusal comes before beforeMoveIn and leaves obj in its old container.
  if (!c || *c->type != type || from.elmSize() != c->size) return false;
  // make claims the UID and a slot in the world's container; relocate then moves obj into that
  // slot. After from.removeData the reference obj must not be used, so the remaining steps go
  // through moved, whose world has to be set again because the move replaced what was there.
  Game::Obj *fresh = c->make(obj.id);
  if (!fresh) return false;
  obj.beforeMoveIn();
  const Ptr slot = ObjContainer::Data(*fresh);
  c->relocate(slot, obj);
  from.removeData(ObjContainer::Data(obj));
  Game::Obj &moved = *c->obj(slot);
  moved.world(*this);
  moved.resolveLinks();
  if (arg) moved.movedInWith(arg);
  moved.afterMoveIn();
  if (moved.updateArea()) link_requests_++;
  else objRemove(moved);
  return true;
}

Ptr WorldClass::objMoveOut(Game::Obj &obj, _Memx &to, const std::type_info &type) {
  ObjContainer *c = objContainer(objType(obj));
  if (!obj.area || !c || *c->type != type || to.elmSize() != c->size) return nullptr;
  obj.beforeMove();
  // The area lists its objects by address, so obj has to leave it before it moves to a new slot.
  obj.removeFromArea();
  const Ptr slot = to.New();
  c->relocate(slot, obj);
  c->remove(obj);
  Game::Obj &moved = *c->obj(slot);
  moved.resolveLinks();
  moved.afterMove();
  return slot;
}

template <typename Shape> void WorldClass::objQueryShape(const Shape &shape, const Memp<Game::Obj *> &out, Int type) const {
  // Only an object's position is tested, so one that merely reaches into the shape is not found.
  // For area size 32, a ball at x = 40 with radius 10 spans 30 to 50 and visits columns 0 and 1.
  // Clamping to loaded_rect_ bounds the work for huge shapes, and an empty rectangle, whose max is
  // below its min, visits nothing.
  const Box bounds = WorldQueryBounds(shape);
  const VecI2 lo = cell(bounds.min), hi = cell(bounds.max);
  const Int x0 = std::max(lo.x, loaded_rect_.min.x), x1 = std::min(hi.x, loaded_rect_.max.x);
  const Int y0 = std::max(lo.y, loaded_rect_.min.y), y1 = std::min(hi.y, loaded_rect_.max.y);
  for (Int y = y0; y <= y1; y++)
    for (Int x = x0; x <= x1; x++) {
      const Game::Area *a = area(VecI2(x, y));
      if (!a || a->state < 2) continue;
      for (Int i = a->objs.elms() - 1; i >= 0; i--) {
        Game::Obj *o = a->objs[i];
        if ((type < 0 || o->typeIndex() == type) && Cuts(o->pos(), shape)) out.New() = o;
      }
    }
}

void WorldClass::objQuery(const Ball &ball, const Memp<Game::Obj *> &out, Int type) const { objQueryShape(ball, out, type); }
void WorldClass::objQuery(const Box &box, const Memp<Game::Obj *> &out, Int type) const { objQueryShape(box, out, type); }
void WorldClass::objQuery(const Capsule &capsule, const Memp<Game::Obj *> &out, Int type) const { objQueryShape(capsule, out, type); }
void WorldClass::objQuery(const OBox &obox, const Memp<Game::Obj *> &out, Int type) const { objQueryShape(obox, out, type); }

Bool WorldClass::objMoved(Game::Area &to, Game::Obj &obj, Int old_state) {
  if (to.state <= 1) {
    if (mode_ != 1) {
      // The stored copy comes back when areaCreateObjects replays the stream; an object that can't
      // be saved is lost when the caller removes it.
      if (obj.canBeSaved()) to.saveObj(obj);
      return false;
    }
    if (!obj.canBeSaved()) return false;
    File file;
    applyTarget(to, targetState(to.xy), file);
    updateRects();
  }
  obj.setArea(&to);
  // Only a difference in state is reported: a move from an active area to an inactive one calls
  // areaDeactivated, while one between two active areas calls neither.
  if (to.state != old_state) to.state == 3 ? obj.areaActivated() : obj.areaDeactivated();
  return true;
}

void WorldClass::linkReferences() {
  for (const Memc<Game::Area *> *list : {&active_, &inactive_})
    for (Int a = list->elms() - 1; a >= 0; a--) {
      const Memc<Game::Obj *> &objs = (*list)[a]->objs;
      for (Int i = objs.elms() - 1; i >= 0; i--) objs[i]->linkReferences();
    }
  if (objects_linked) objects_linked();
  link_requests_ = 0;
}

void WorldClass::removeStrayObjects() {
  for (Int t = 0; t < obj_types_.elms(); t++) {
    const ObjContainer &c = obj_types_[t];
    for (Int i = c.elms() - 1; i >= 0; i--) {
      if (i >= c.elms()) {  // a move loaded an area in mode 1 and the container changed
        i = c.elms();
        continue;
      }
      Game::Obj *o = c[i];
      // updateArea answers false when the object has no place among the loaded areas, for instance
      // after objMoved stored it in a stream. Walking backwards keeps the indices still to come
      // valid after a removal.
      if (!o->updateArea()) c.remove(*o);
    }
  }
}

void WorldClass::updateObj(Game::Obj &obj) {
  // Stamped before the dependency is followed, so two objects that rely on each other end the
  // recursion: the second finds the first already stamped.
  obj.update_stamp = frame_;
  if (Game::Obj *first = obj.reliesOn(); first && first->update_stamp != frame_ && first->area && first->area->state == 3) {
    // Copied beforehand because obj may be destroyed during the nested update; afterwards only its
    // address is compared, and its members are not read until the lookup has confirmed it.
    const UID id = obj.id;
    const Int type = obj.type_index;
    updateObj(*first);
    if (findObj(id, type) != &obj) return;  // the dependency's update ended this object
  }
  if (!obj.update()) objRemove(obj);
}

void WorldClass::updateObjects() {
  const Dbl start = Time.curTime();
  for (Int a = 0; a < active_.elms(); a++) {
    const Memc<Game::Obj *> &objs = active_[a]->objs;
    for (Int i = objs.elms() - 1; i >= 0; i--) {
      if (i >= objs.elms()) {  // updates removed objects of this area
        // The loop's own i-- still follows: with i at 9 and four objects left, i becomes 4 and the
        // next turn starts at 3, the last one.
        i = objs.elms();
        continue;
      }
      // The stamp also keeps an object that moved into an active area later in the list from being
      // updated a second time.
      if (objs[i]->update_stamp != frame_) updateObj(*objs[i]);
    }
  }
  objects_time_ = Flt(Time.curTime() - start);
}

void WorldClass::areaCreateObjects(Game::Area &area, Bool active) {
  if (const Game::Area::Data *data = area.data)
    for (Int i = data->objs.elms() - 1; i >= 0; i--) {
      const Game::AreaPlacement &p = data->objs[i];
      // The answer is ignored: a placement whose UID is already held by a living object simply
      // makes nothing.
      if (p.obj.access() == 0 && (!area.loaded_once || p.obj.constant())) objCreate(area, active, p, p.obj.constant());
    }
  File &stream = area.obj_stream;
  if (stream.size() && stream.pos(0)) {
    ChunkReader reader;
    if (reader.read(stream))
      while (File *chunk = reader.next()) {
        // A chunk whose version or type is unknown keeps -1 and is skipped, and the reader goes on
        // with the next one.
        Int type = -1;
        if (reader.version() == 0) {
          type = ObjType.find(static_cast<CChar *>(reader.name()));
        } else if (reader.version() == 1) {
          UID id;
          if (id.fromHex(reader.name())) type = ObjType.find(id);
        }
        if (type >= 0) objLoad(area, active, type, *chunk);
      }
  }
  // From here the live objects hold the state; areaStoreObjects writes the stream afresh when the
  // area is unloaded.
  area.clearStream();
}

void WorldClass::areaStoreObjects(Game::Area &area) {
  // Starting from an empty stream keeps repeated stores from writing an object twice. Constant
  // objects are left out because areaCreateObjects makes them from their placements at each load.
  area.clearStream();
  for (Int i = 0; i < area.objs.elms(); i++)
    if (!area.objs[i]->constant && area.objs[i]->canBeSaved()) area.saveObj(*area.objs[i]);
}

void WorldClass::areaRemoveObjects(Game::Area &area) {
  for (Int i = area.objs.elms() - 1; i >= 0; i--)
    if (i < area.objs.elms()) objRemove(*area.objs[i]);
  for (Game::Obj *o : area.objs) o->area = nullptr;  // objects no container knows
  area.objs.clear();
}
}  // namespace XN
