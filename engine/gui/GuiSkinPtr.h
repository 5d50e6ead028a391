#pragma once
// The GUI-skin cache and the counted reference into it. Skins are named by their file in the
// program-wide cache "Gui Skin" (64 elements a block), loaded with GuiSkin::load (name); a skin
// that cannot be loaded stops the program through the cache ("Can't load Gui Skin \"name\"").
// The cache's rules (CachePtr.h, Cache.h) hold.
#include "cache/CachePtr.h"

namespace XN {
struct GuiSkin;  // gui/GuiSkin.h

extern Cache<GuiSkin> GuiSkins;
using GuiSkinPtr = CachePtr<GuiSkin, GuiSkins>;
}  // namespace XN
