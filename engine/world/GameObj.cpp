/*
 * Keeps the link between an object and its area two-sided: the object points at its area and the
 * area's objs list points back, so the move constructor, setArea, removeFromArea and the
 * destructor change both together. updateArea derives the cell from pos() and leaves a change of
 * cell to the world's objMoved. The identity record and the update stamp are handled here too.
 */
#include "world/GameObj.h"


#include "world/World.h"

namespace XN::Game {
// Half the byte range away from the current frame, so the stamp cannot equal it: frame 10 gives
// 138.
Obj::Obj() : update_stamp(Byte(World.frame() - 128)), world_(&World) { id.randomize(); }

Obj::Obj(Obj &&src) noexcept
    : constant(src.constant), update_stamp(src.update_stamp), type_index(src.type_index), id(src.id), area(src.area), world_(src.world_) {
  if (area)
    for (Int i = area->objs.elms() - 1; i >= 0; i--)
      if (area->objs[i] == &src) {
        area->objs[i] = this;
        break;
      }
  // Without this the destructor of src would go on to search the area's list for an object that
  // has already handed over its place.
  src.area = nullptr;
}

Obj::~Obj() {
  removeFromArea();
  type_index = -1;
  id.zero();
}

void Obj::world(WorldClass &world) {
  // The stamp is taken again because it was counted in the frames of the previous world.
  world_ = &world;
  update_stamp = Byte(world.frame() - 128);
}

void Obj::areaActivated() { update_stamp = Byte(world_->frame() - 128); }

Bool Obj::save(File &f) {
  Byte record[17];
  record[0] = 0;
  Copy(record + 1, id.b, 16);
  return f.put(record, 17) && f.ok();
}

Bool Obj::load(File &f) {
  if (f.getVarUInt() == 0 && f.get(id) && f.ok()) return true;
  id.zero();
  return false;
}

Int Obj::typeIndex() {
  if (type_index < 0) type_index = world_->objType(*this);
  return type_index;
}

ObjContainer *Obj::container() { return world_->objContainer(type_index); }

void Obj::setArea(Area *to) {
  if (area == to) return;
  removeFromArea();
  area = to;
  if (area) area->objs.add(this);
}

void Obj::removeFromArea() {
  if (!area) return;
  for (Int i = area->objs.elms() - 1; i >= 0; i--)
    if (area->objs[i] == this) {
      area->objs.remove(i);
      break;
    }
  area = nullptr;
}

Bool Obj::updateArea() {
  const VecI2 xy = world_->cell(pos());
  if (area && area->xy.x == xy.x && area->xy.y == xy.y) return true;
  Area *to = world_->areaGet(xy);
  return to && world_->objMoved(*to, *this, area ? area->state : 0);  // beyond the grid: dropped
}
}  // namespace XN::Game
