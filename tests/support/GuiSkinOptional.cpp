// Tests and benchmarks create displays without the programs' data, where the default GUI skin
// is missing: in them the "Gui Skin" cache gives null instead of stopping the program, so
// GUI::create leaves the GUI without a skin. Tests of the stop put the mode back themselves.
#include "cache/GlobalCaches.h"

namespace {
struct GuiSkinOptional {
  GuiSkinOptional() {
    if (XN::_Cache *skins = XN::GlobalCacheObject(XN::CACHE_GUI_SKIN)) skins->mode(XN::CACHE_NULL_ON_FAIL);
  }
} GuiSkinOptionalMode;
}  // namespace
