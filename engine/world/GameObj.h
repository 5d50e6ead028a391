#pragma once
// Game::Obj: the base of every live game object the world manager (world/World.h) keeps in the
// game's per-type containers: objects created from an area's placements of access 0, from an
// Object description at a position, loaded back from an area's object stream or a saved game,
// or taken over from a game container (World.objMoveIn). The base holds the identity, the type
// index, the area whose list holds the object and two small flags; the virtual operations are
// how the world creates, updates, saves, loads, relocates and notifies its objects.
//
// Saved base record: var-uint 0, then the 16 bytes of id (17 bytes in all); a derived class
// writes its own state after it. Any other version, or a short read, zeroes id and fails.
//
// Relocation: the world moves an object between containers by move construction into the new
// slot (the moved-from object is then destroyed), never by copying its bytes, so a game class
// with pointers into itself or inline buffers stays valid as long as its move constructor
// keeps it so. The base's move constructor takes the fields and the source's place in its
// area's list.
#include "file/File.h"
#include "math/Vec.h"
#include "platform/UID.h"

namespace XN {
class Object;
class WorldClass;
struct ObjContainer;

namespace Game {
class Area;

class Obj {
 public:
  Bool constant = false;  // made from the area's own constant placement: never stored back
  Byte update_stamp;      // the world frame of the last update (frame - 128 at construction)
  Int type_index = -1;    // index of the type in the world's table; -1 = not looked up yet
  UID id;                 // a fresh random identity at construction
  Area *area = nullptr;   // the area whose object list holds this object

  Obj();
  Obj(Obj &&src) noexcept;
  Obj(const Obj &) = delete;
  Obj &operator=(const Obj &) = delete;
  // Leaves its area, forgets its type and zeroes its identity.
  virtual ~Obj();

  // Made from its description, right after construction.
  virtual void create(const Object &obj) = 0;
  // Asked before the object is written into its area's stream.
  virtual Bool canBeSaved() { return true; }
  // An object in an active area that the update brings up to date first.
  virtual Obj *reliesOn() { return nullptr; }
  // After a load outside any area with a non-zero argument (World.objLoad).
  virtual void loadedWith(Int arg) = 0;
  // The world position: the area it belongs to and the range queries.
  virtual Vec pos() = 0;
  // After it was taken over from a game container with a non-zero argument (World.objMoveIn).
  virtual void movedInWith(Int arg) = 0;
  // After create, after load and after a relocation: re-resolve what the object points to.
  virtual void resolveLinks() {}
  virtual void beforeMove() {}    // before its storage is relocated
  virtual void afterMove() {}     // on the relocated object, after resolveLinks
  virtual void beforeMoveIn() {}  // in the game container, before World.objMoveIn takes it
  virtual void afterMoveIn() {}   // once taken, after resolveLinks and movedInWith
  // The world's linking pass after a batch of objects was created or loaded.
  virtual void linkReferences() {}
  // Once per frame while its area is active; false ends the object.
  virtual Bool update() = 0;
  // Its area left the active state, or it was placed into an area that is not active.
  virtual void areaDeactivated() {}
  // Its area became active, or it was placed into an active area: the next update runs.
  virtual void areaActivated();
  // The base record (17 bytes in one write); the file's ok state.
  virtual Bool save(File &f);
  // The base record; false, with a zero id, for another version or a short read.
  virtual Bool load(File &f);

  // The index of its type in the world's table, asked of the world once and then kept.
  Int typeIndex();
  // The world's container of its type; null when type_index is not in the table.
  ObjContainer *container();
  // The world that made it (the global World until a world takes it).
  WorldClass &world() const { return *world_; }
  void world(WorldClass &world);

  // Into area's object list, once; out of the previous area's first.
  void setArea(Area *area);
  // Out of its area's list (the last entry takes its place); area null in any case.
  void removeFromArea();
  // Follows its position: true when it stays in its area's cell or the world keeps it in the
  // cell it moved to; false when the world stored it away or its cell lies beyond the world
  // grid's reach (the caller removes it).
  Bool updateArea();

 private:
  WorldClass *world_;
};
}  // namespace Game
}  // namespace XN
