#pragma once
// The panel cache and the counted reference into it. Panels are named by their file in the
// program-wide cache "Panel" (64 elements a block), loaded with Panel::load (name); one that
// cannot be loaded stops the program through the cache ("Can't load Panel \"name\""). The
// cache's rules (CachePtr.h, Cache.h) hold.
#include "cache/CachePtr.h"

namespace XN {
class Panel;  // gui/Panel.h

extern Cache<Panel> Panels;
using PanelPtr = CachePtr<Panel, Panels>;
}  // namespace XN
