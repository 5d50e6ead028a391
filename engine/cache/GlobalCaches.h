#pragma once
// The engine's named resource caches: one global Cache per kind of resource loaded from files,
// each defined by the code of its resource kind and built before the program's entry point.
// This table names every one of them with its debug name, its elements per memory block, its
// place in the per-frame delayed unload and whether application delete deletes it.
//
// Construction order: the identifiers are in the order the caches are built, and a cache is
// built at its own static-initialiser priority, InitCache(id). A cache comes after every cache
// whose elements its own elements may hold references to, so at exit it is destroyed (and its
// elements release their references) while the caches it refers to still exist. Every global
// without a priority is built after all caches and destroyed before them.
//
// A resource kind defines its cache in one line, for example
//   __attribute__((init_priority(InitCache(CACHE_IMAGE)))) Cache<Image> Images = GlobalCache<Image>(CACHE_IMAGE, LoadImage);
// and lists it among the existing caches of GlobalCaches.cpp, which makes the delayed-unload
// step reach it.
#include "base/InitOrder.h"
#include "cache/Cache.h"

namespace XN {
enum GLOBAL_CACHE : Int {
  CACHE_ENUM,
  CACHE_SOUND,
  CACHE_IMAGE,
  CACHE_IMAGE_ATLAS,
  CACHE_SHADER,
  CACHE_FONT,
  CACHE_TEXT_STYLE,
  CACHE_PANEL_IMAGE,
  CACHE_PANEL,
  CACHE_GUI_SKIN,
  CACHE_MATERIAL,
  CACHE_WATER_MATERIAL,
  CACHE_ENVIRONMENT,
  CACHE_PHYS_MATERIAL,
  CACHE_PHYS_BODY,
  CACHE_SKELETON,
  CACHE_ANIMATION,
  CACHE_MESH,
  CACHE_CLOTH_MESH,
  CACHE_PARTICLES,
  CACHE_OBJECT,
  GLOBAL_CACHE_NUM
};

struct GlobalCacheInfo {
  CChar8 *name;     // the cache's debug name
  Int block_elms;   // elements per memory block
  Int unload;       // position in the per-frame delayed unload, from 1; 0: not stepped
  Bool app_delete;  // application delete deletes the cache's elements
};

// Indexed by GLOBAL_CACHE.
inline constexpr GlobalCacheInfo GlobalCaches[GLOBAL_CACHE_NUM] = {
    {"Enum", 64, 0, true},
    {"Sound", 64, 0, false},
    {"Image", 64, 13, false},
    {"ImageAtlas", 64, 12, false},
    {"Shader", 64, 0, false},
    {"Font", 2, 11, false},
    {"Text Style", 64, 10, false},
    {"Panel Image", 64, 9, false},
    {"Panel", 64, 8, false},
    {"Gui Skin", 64, 7, false},
    {"Material", 64, 6, false},
    {"Water Material", 64, 5, false},
    {"Environment", 64, 1, false},
    {"Physics Material", 64, 0, false},
    {"PhysBody", 64, 4, false},
    {"Skeleton", 64, 0, true},
    {"Animation", 64, 0, true},
    {"Mesh", 64, 3, false},
    {"Cloth Mesh", 64, 0, false},
    {"Particles", 64, 0, false},
    {"Object", 64, 2, true},
};
// Caches in the delayed unload.
constexpr Int DelayedCacheCount = 13;

// The static-initialiser priority of a cache.
constexpr int InitCache(GLOBAL_CACHE id) { return InitCaches + id; }

// The cache of an identifier, constructed with its debug name and block size.
template <typename T> Cache<T> GlobalCache(GLOBAL_CACHE id, typename Cache<T>::Load load) {
  return Cache<T>(GlobalCaches[id].name, GlobalCaches[id].block_elms, load);
}

// The cache object of an identifier; null while its resource kind does not exist yet. The
// application lists the existing caches (ExistingGlobalCache) and answers for them
// (ProcessCalls::globalCache); without it there is none.
_Cache *GlobalCacheObject(GLOBAL_CACHE id);
// The application's list (application/GlobalCaches.cpp).
_Cache *ExistingGlobalCache(GLOBAL_CACHE id);

// The per-frame delayed unload: Cache::update of the caches of the delayed unload, in the
// order of their positions.
void DelayedCachesUpdate();
// Cache::delayRemoveNow of the same caches in the same order.
void DelayedCachesRemoveNow();
}  // namespace XN
