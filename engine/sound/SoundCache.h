#pragma once
// The "Sound" cache: whole sound files held in memory, so a sound played often is not read from
// the disk or decoded out of an archive each time. A stream opened by the name of a cached file
// reads the cached bytes (SoundStream::open). Elements are loaded without counting references
// and stay until the cache is cleared. Threads: as Cache.
#include "cache/Cache.h"
#include "memory/Mems.h"

namespace XN {
extern Cache<Mems<Byte>> SoundCache;

// Loads the file into the cache (uncounted); whether it is there.
Bool SoundPreload(const Str &name);
Bool SoundPreload(const UID &id);
// The cached bytes of a file, or null; never loads.
const Mems<Byte> *SoundCacheFind(CChar *name, CChar *path = nullptr);
// The cached bytes, loaded when missing (uncounted); null when the file does not load.
const Mems<Byte> *SoundCacheGet(CChar *name, CChar *path = nullptr);
const Mems<Byte> *SoundCacheGet(const UID &id, CChar *path = nullptr);
}  // namespace XN
