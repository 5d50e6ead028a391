/*
 * Connects cache identifiers to the cache objects and runs the delayed-unload passes over them.
 * The order of a pass is worked out at compile time from the positions in GlobalCaches, not from
 * the order of the table of existing caches. Each pass walks that order, looks up each identifier
 * and skips those without a cache object.
 */
#include "cache/GlobalCaches.h"

#include <array>

#include "animation/AnimationCache.h"
#include "animation/ParticlesCache.h"
#include "animation/SkeletonCache.h"
#include "cache/Enum.h"
#include "game/Object.h"
#include "renderer/EnvironmentPtr.h"
#include "renderer/WaterMtrl.h"
#include "gui/FontPtr.h"
#include "gui/GuiSkinPtr.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "gui/TextStylePtr.h"
#include "image/ImageAtlas.h"
#include "image/ImagePtr.h"
#include "mesh/MaterialPtr.h"
#include "mesh/MeshPtr.h"
#include "physics/ClothMesh.h"
#include "physics/PhysBody.h"
#include "physics/PhysicsMaterial.h"
#include "shader/Shader.h"
#include "sound/SoundCache.h"

namespace XN {
namespace {
struct ExistingCache {
  GLOBAL_CACHE id;
  _Cache *cache;
};
// The caches whose resource kinds exist.
constexpr ExistingCache Existing[] = {
    {CACHE_ENUM, &Enums},
    {CACHE_SOUND, &SoundCache},
    {CACHE_IMAGE, &ImageCache},
    {CACHE_IMAGE_ATLAS, &ImageAtlases},
    {CACHE_SHADER, &Shaders},
    {CACHE_FONT, &Fonts},
    {CACHE_TEXT_STYLE, &TextStyles},
    {CACHE_PANEL_IMAGE, &PanelImages},
    {CACHE_PANEL, &Panels},
    {CACHE_GUI_SKIN, &GuiSkins},
    {CACHE_MATERIAL, &Materials},
    {CACHE_WATER_MATERIAL, &WaterMtrls},
    {CACHE_ENVIRONMENT, &Environments},
    {CACHE_SKELETON, &Skeletons},
    {CACHE_ANIMATION, &Animations},
    {CACHE_MESH, &Meshes},
    {CACHE_PHYS_MATERIAL, &PhysMtrls},
    {CACHE_PHYS_BODY, &PhysBodies},
    {CACHE_CLOTH_MESH, &ClothMeshes},
    {CACHE_PARTICLES, &ParticlesCache},
    {CACHE_OBJECT, &ObjectCache},
};

// Null is an ordinary result for an identifier that Existing does not list, so callers must test
// for it.
constexpr _Cache *Find(GLOBAL_CACHE id) {
  for (const ExistingCache &e : Existing)
    if (e.id == id) return e.cache;
  return nullptr;
}

// Identifiers by delayed-unload position; every position from 1 to DelayedCacheCount is held by
// exactly one cache.
constexpr std::array<GLOBAL_CACHE, DelayedCacheCount> UnloadOrder = [] {
  std::array<GLOBAL_CACHE, DelayedCacheCount> order{};
  std::array<Bool, DelayedCacheCount> held{};
  // Position 0 leaves a cache out of the delayed passes; positions count from 1, so position 3 is
  // stored at index 2.
  for (Int i = 0; i < GLOBAL_CACHE_NUM; i++)
    if (Int position = GlobalCaches[i].unload) {
      // A throw reached during constant evaluation stops the build, so a table with a clash never
      // gets into a program.
      if (position > DelayedCacheCount || held[position - 1]) throw "delayed-unload positions must be distinct";
      held[position - 1] = true;
      order[position - 1] = GLOBAL_CACHE(i);
    }
  // Duplicates and positions above the count are already refused, so a gap here means that fewer
  // than DelayedCacheCount caches have a position.
  for (Bool h : held)
    if (!h) throw "every delayed-unload position must be held";
  return order;
}();

template <typename Step> void ForDelayed(Step step) {
  for (GLOBAL_CACHE id : UnloadOrder)
    if (_Cache *cache = Find(id)) step(*cache);
}
}  // namespace

_Cache *ExistingGlobalCache(GLOBAL_CACHE id) { return Find(id); }

// Both passes go through ForDelayed, so changing a cache's position moves it in this one and in
// the immediate removal.
void DelayedCachesUpdate() {
  ForDelayed([](_Cache &cache) { cache.update(); });
}

void DelayedCachesRemoveNow() {
  ForDelayed([](_Cache &cache) { cache.delayRemoveNow(); });
}
}  // namespace XN
