#pragma once
// The font cache and the counted reference into it. Fonts are named by their file in the
// program-wide cache "Font" (2 elements a block): a new element is an empty Font, a removed one
// is deleted, and an element is loaded from its "FONT" file (Font::load). The cache's rules
// (CachePtr.h, Cache.h) hold: require of a font that cannot be loaded stops the program with
// "Can't load Font \"name\"".
#include "cache/CachePtr.h"

namespace XN {
class Font;  // gui/Font.h

extern Cache<Font> Fonts;
using FontPtr = CachePtr<Font, Fonts>;
}  // namespace XN
