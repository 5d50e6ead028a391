/*
 * Defines the skin cache and its loader.
 */
#include "gui/GuiSkinPtr.h"

#include "cache/GlobalCaches.h"
#include "gui/GuiSkin.h"

namespace XN {
namespace {
Bool LoadGuiSkinElement(GuiSkin &skin, const Str &file) { return skin.load(file); }
}  // namespace

// The priority fixes when this global is constructed relative to those in other source files.
__attribute__((init_priority(InitCache(CACHE_GUI_SKIN)))) Cache<GuiSkin> GuiSkins = GlobalCache<GuiSkin>(CACHE_GUI_SKIN, LoadGuiSkinElement);
}  // namespace XN
