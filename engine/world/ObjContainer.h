#pragma once
// ObjContainer: the world's view of one game container of live objects (a Map keyed by UID
// whose elements derive from Game::Obj), with the element type erased: the world reaches the
// objects, makes new ones under a key, removes them and relocates an object into a new slot by
// move construction. ObjContainerOf builds it for a Map<UID, T>; World.setObjType registers it.
#include <typeinfo>

#include "cache/Map.h"
#include "world/GameObj.h"

namespace XN {
struct ObjContainer {
  const std::type_info *type = nullptr;  // the run-time type of the objects it makes
  _Map *map = nullptr;
  Int size = 0;  // the element type's size
  Game::Obj *(*obj)(Ptr data) = nullptr;
  // Destroys the fresh object at dest and move-constructs src (of the container's type) there.
  void (*relocate)(Ptr dest, Game::Obj &src) = nullptr;

  Int elms() const { return map ? map->elms() : 0; }
  Game::Obj *operator[](Int i) const { return obj((*map)[i]); }
  Game::Obj *find(const UID &id) const;
  // A new object under id; null when id is taken or the map cannot make it.
  Game::Obj *make(const UID &id);
  void remove(Game::Obj &o) const;
  void clear() const;
  // Gives the object at key from the new key to (to must be free).
  Bool rekey(const UID &from, const UID &to) const;
  // The address of o's element (its most-derived object).
  static Ptr Data(Game::Obj &o) { return dynamic_cast<void *>(&o); }
};

template <typename T> ObjContainer ObjContainerOf(Map<UID, T> &map) {
  static_assert(std::is_base_of_v<Game::Obj, T> && std::is_move_constructible_v<T>);
  ObjContainer c;
  c.type = &typeid(T);
  c.map = &map;
  c.size = Int(sizeof(T));
  c.obj = [](Ptr data) -> Game::Obj * { return static_cast<T *>(data); };
  c.relocate = [](Ptr dest, Game::Obj &src) {
    static_cast<T *>(dest)->~T();
    new (dest) T(std::move(static_cast<T &>(src)));
  };
  return c;
}
}  // namespace XN
