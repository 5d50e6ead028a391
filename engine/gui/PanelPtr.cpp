/*
 * Defines the panel cache at a set static-initialization priority, with a loader that calls
 * Panel::load.
 */
#include "gui/PanelPtr.h"

#include "cache/GlobalCaches.h"
#include "gui/Panel.h"

namespace XN {
namespace {
Bool LoadPanelElement(Panel &panel, const Str &file) { return panel.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_PANEL)))) Cache<Panel> Panels = GlobalCache<Panel>(CACHE_PANEL, LoadPanelElement);
}  // namespace XN
