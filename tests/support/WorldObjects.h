#pragma once
// Game objects for world tests: a relative temporary folder, two test types ("ITEM" and "MARK") registered in ObjType, a
// game class whose state is a position and a value, the containers the world keeps them in, and
// the writing of an area file holding placements.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "file/ChunkWriter.h"
#include "file/File.h"
#include "game/Object.h"
#include "platform/UID.h"
#include "world/World.h"

namespace XNTest {
// A temporary folder under the working folder, named relatively: a saved game accepts only
// relative world names.
struct RelativeFolder {
  std::string path;
  RelativeFolder() {
    char pattern[] = "xn_world_XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~RelativeFolder() { std::filesystem::remove_all(path); }
  RelativeFolder(const RelativeFolder &) = delete;
  RelativeFolder &operator=(const RelativeFolder &) = delete;
};

// The ids of the two types: word 0 1 or 2, the rest 0x51.
inline XN::UID WorldTestTypeID(XN::Int n) {
  XN::UID id;
  id.i[0] = XN::UInt(n);
  id.i[1] = id.i[2] = id.i[3] = 0x51;
  return id;
}

// A game object: a position and a value; it records its calls into a shared log.
struct WorldTestObj : XN::Game::Obj {
  XN::Vec position{0, 0, 0};
  XN::Int value = 0;
  XN::Int updates = 0, moved_in = 0, loaded_with = 0, links = 0;
  XN::Bool saveable = true, keep = true;
  XN::Game::Obj *relies = nullptr;
  XN::Vec *self = &position;  // a pointer into the object: move construction keeps it right
  std::string *log = nullptr;

  WorldTestObj() = default;
  WorldTestObj(WorldTestObj &&src) noexcept
      : Obj(std::move(src)), position(src.position), value(src.value), updates(src.updates), moved_in(src.moved_in),
        loaded_with(src.loaded_with), links(src.links), saveable(src.saveable), keep(src.keep), relies(src.relies), log(src.log) {}

  void create(const XN::Object &obj) override {
    position = obj.matrix.pos;
    value = XN::Int(obj.meshVariationID());
  }
  void loadedWith(XN::Int arg) override { loaded_with = arg; }
  XN::Vec pos() override { return position; }
  void movedInWith(XN::Int arg) override { moved_in = arg; }
  void linkReferences() override { links++; }
  XN::Bool canBeSaved() override { return saveable; }
  XN::Game::Obj *reliesOn() override { return relies; }
  XN::Bool update() override {
    updates++;
    if (log) *log += std::to_string(value) + " ";
    return keep;
  }
  XN::Bool save(XN::File &f) override { return Obj::save(f) && f.put(position) && f.put(value) && f.ok(); }
  XN::Bool load(XN::File &f) override { return Obj::load(f) && f.get(position) && f.get(value); }
};
struct WorldTestMark : WorldTestObj {
  using WorldTestObj::WorldTestObj;
};

inline XN::Int WorldTestCompare(const XN::UID &a, const XN::UID &b) { return XN::Compare(a, b); }

// ObjType holding "ITEM" (index 0) and "MARK" (1) while it lives, and the two containers
// registered with a world.
struct WorldTestTypes {
  XN::Map<XN::UID, WorldTestObj> items{32, WorldTestCompare};
  XN::Map<XN::UID, WorldTestMark> marks{32, WorldTestCompare};

  explicit WorldTestTypes(XN::WorldClass &world) {
    XN::EnumElm elms[2];
    elms[0].setName("ITEM").id = WorldTestTypeID(1);
    elms[1].setName("MARK").id = WorldTestTypeID(2);
    XN::ObjType.create(XN::Str(u"OBJ_TYPE"), XN::Memp<XN::EnumElm>(elms, 2));
    world.setObjType(items, 0);
    world.setObjType(marks, 1);
  }
  ~WorldTestTypes() { XN::ObjType.del(); }
  WorldTestTypes(const WorldTestTypes &) = delete;
  WorldTestTypes &operator=(const WorldTestTypes &) = delete;
};

// An object description of type n (1 ITEM, 2 MARK) at pos with value (kept as its mesh
// variation id), of access 0, constant as asked.
inline XN::Object WorldTestPlacement(XN::Int n, const XN::Vec &pos, XN::Int value, XN::Bool constant = false) {
  XN::Object o;
  o.type(true, WorldTestTypeID(n)).access(true, 0).constant(true, constant).meshVariationID(true, XN::UInt(value));
  o.matrix.pos = pos;
  return o;
}

// An area file of an "Object" chunk holding the placements with their UIDs.
inline bool WriteWorldTestArea(const XN::Str &name, const std::vector<std::pair<XN::Object, XN::UID>> &placements) {
  XN::File f;
  if (!f.write(name)) return false;
  {
    XN::ChunkWriter w(f);
    XN::File &chunk = *w.beginChunk(u"Object", 1);
    for (const auto &p : placements) {
      chunk.putVarUInt(0);
      chunk.put(p.second);
      p.first.saveData(chunk);
    }
    w.end();
  }
  return f.flushOK() && f.ok();
}
}  // namespace XNTest
