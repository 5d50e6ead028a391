#pragma once
// The text-style cache and the counted reference into it. Styles are named by their file in the
// program-wide cache "Text Style" (64 elements a block), loaded with TextStyle::load (name); a
// style that cannot be loaded stops the program through the cache ("Can't load Text Style").
// The cache's rules (CachePtr.h, Cache.h) hold.
#include "cache/CachePtr.h"

namespace XN {
class TextStyle;  // gui/TextStyle.h

extern Cache<TextStyle> TextStyles;
using TextStylePtr = CachePtr<TextStyle, TextStyles>;
}  // namespace XN
