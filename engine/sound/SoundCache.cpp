#include "sound/SoundCache.h"

#include "cache/GlobalCaches.h"
#include "file/File.h"

namespace XN {
namespace {
// The whole file; a file that does not open, is larger than a Mems holds or reads short leaves
// the element empty and fails.
Bool LoadSoundFile(Mems<Byte> &data, const Str &name) {
  File f;
  if (f.read(name) && f.size() <= 0x7FFFFFFF) {
    data.setNum(Int(f.size()));
    if (f.getRaw(data.data(), data.elms())) return true;
  }
  data.del();
  return false;
}
}  // namespace

__attribute__((init_priority(InitCache(CACHE_SOUND)))) Cache<Mems<Byte>> SoundCache =
    GlobalCache<Mems<Byte>>(CACHE_SOUND, LoadSoundFile);

Bool SoundPreload(const Str &name) { return SoundCache.get(name) != nullptr; }
Bool SoundPreload(const UID &id) { return SoundCache.get(id) != nullptr; }
const Mems<Byte> *SoundCacheFind(CChar *name, CChar *path) { return SoundCache.find(name, path); }
const Mems<Byte> *SoundCacheGet(CChar *name, CChar *path) { return SoundCache.get(name, path); }
const Mems<Byte> *SoundCacheGet(const UID &id, CChar *path) { return SoundCache.get(id, path); }
}  // namespace XN
