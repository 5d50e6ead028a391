/*
 * Defines the program-wide text-style cache, whose loader forwards to the style's own load;
 * init_priority orders its construction among globals.
 */
#include "gui/TextStylePtr.h"

#include "cache/GlobalCaches.h"
#include "gui/TextStyle.h"

namespace XN {
namespace {
Bool LoadTextStyleElement(TextStyle &style, const Str &file) { return style.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_TEXT_STYLE)))) Cache<TextStyle> TextStyles = GlobalCache<TextStyle>(CACHE_TEXT_STYLE, LoadTextStyleElement);
}  // namespace XN
