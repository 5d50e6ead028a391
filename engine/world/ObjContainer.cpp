/*
 * Forwards work on live objects to an untyped map, turning element addresses into objects through
 * obj and back through Data; without a map, lookups give null and removals do nothing.
 */
#include "world/ObjContainer.h"

namespace XN {
Game::Obj *ObjContainer::find(const UID &id) const {
  const Ptr data = map ? map->find(&id) : nullptr;
  return data ? obj(data) : nullptr;
}

Game::Obj *ObjContainer::make(const UID &id) {
  if (!map || map->find(&id)) return nullptr;
  const Ptr data = map->tryGet(&id);
  return data ? obj(data) : nullptr;
}

void ObjContainer::remove(Game::Obj &o) const {
  if (map) map->removeData(Data(o));
}

void ObjContainer::clear() const {
  if (map) map->clear();
}

// Refuses a key already in use, so no object is displaced.
Bool ObjContainer::rekey(const UID &from, const UID &to) const { return map && !map->find(&to) && map->swapKeys(&from, &to); }
}  // namespace XN
