/*
 * Defines the program-wide cache of fonts, whose elements are filled by Font::load, at the cache's
 * own initialisation priority.
 */
#include "gui/FontPtr.h"

#include "cache/GlobalCaches.h"
#include "gui/Font.h"

namespace XN {
namespace {
Bool LoadFontElement(Font &font, const Str &file) { return font.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_FONT)))) Cache<Font> Fonts = GlobalCache<Font>(CACHE_FONT, LoadFontElement);
}  // namespace XN
