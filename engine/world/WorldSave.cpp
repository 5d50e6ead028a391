// The saved game: which world was loaded and each area's stored objects and loaded_once flag;
// and the making of a new world folder.
#include "file/FileChange.h"
#include "file/FileReplace.h"
#include "services/Time.h"
#include "world/World.h"

namespace XN {
namespace {
constexpr Int WorldStateEnd = Int(0x80000000);

// A world name a saved game may give: relative (no leading separator, no drive) and without
// ".." parts, so the areas it writes stay inside the data folder or the archive set.
Bool WorldSavedNameSafe(const Str &name) {
  const Int n = name.length();
  if (n && (name[0] == '/' || name[0] == '\\')) return false;
  if (n >= 2 && name[1] == ':') return false;
  for (Int start = 0; start <= n;) {
    Int end = start;
    while (end < n && name[end] != '/' && name[end] != '\\') end++;
    if (end - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
    start = end + 1;
  }
  return true;
}

struct WorldSaveRecords {
  WorldClass *world;
  File *file;
};
}  // namespace

Bool WorldClass::save(File &f) {
  Time.skipUpdate();
  SyncLocker locker(lock_);
  removeStrayObjects();
  f.putVarUInt(0);
  f.putStr(name_);
  WorldSaveRecords records{this, &f};
  grid_.func(
      [](_Cell &cell, Ptr user) {
        WorldSaveRecords &r = *static_cast<WorldSaveRecords *>(user);
        Game::Area &a = *Grid<Game::Area>::data(&cell);
        if (a.state >= 2) r.world->areaStoreObjects(a);
        File &stream = a.obj_stream;
        if (!a.loaded_once && !stream.size()) return;
        r.file->putInt(a.xy.x).putInt(a.xy.y).putByte(a.loaded_once);
        r.file->putVarUInt(UInt(stream.size()));
        if (stream.pos(0)) stream.copyTo(*r.file, stream.size());
      },
      &records);
  f.putInt(WorldStateEnd).putInt(WorldStateEnd);
  return f.ok();
}

Bool WorldClass::save(const Str &name, Bool (*save)(File &f), Cipher *cipher) {
  return SaveFile(name, [&](File &f) { return this->save(f) && (!save || save(f)); }, cipher);
}

Bool WorldClass::load(File &f) {
  const UInt version = f.getVarUInt();
  const Str name = f.getStr();
  if (version != 0 || !f.ok() || !WorldSavedNameSafe(name) || !loadTry(name)) {
    del(false);
    return false;
  }
  SyncLocker locker(lock_);
  for (;;) {
    VecI2 xy;
    xy.x = f.getInt();
    xy.y = f.getInt();
    if (!f.ok()) break;
    if (xy.x == WorldStateEnd && xy.y == WorldStateEnd) return true;
    if (!path_.length()) break;  // a state without a world holds no areas
    const Byte loaded_once = f.getByte();
    const UInt size = f.getVarUInt();
    if (!f.ok() || size > f.left()) break;  // a stream longer than the file is refused before copying
    Game::Area *a = areaGet(xy);
    if (!a) break;  // a cell beyond the grid's reach
    a->loaded_once = loaded_once != 0;
    a->clearStream();
    if (!f.copyTo(a->obj_stream, size)) break;
  }
  del(false);
  return false;
}

Bool WorldClass::load(const Str &name, Bool (*load)(File &f), Cipher *cipher) {
  File f;
  if (f.read(name, cipher) && this->load(f) && (!load || load(f))) return true;
  del(false);
  return false;
}

Bool CreateWorld(const Str &folder, const WorldSettings &settings) {
  CreateFolders(folder + "/Area");  // false also when the folders exist: the save tells
  return settings.save(folder + "/Settings");
}
}  // namespace XN
