#pragma once
// The image cache and the counted reference into it. Images loaded from files are named by
// their path in the program-wide cache "Image" (64 elements a block): a new element is an empty
// Image, a removed one is deleted. The cache's rules (CachePtr.h, Cache.h) hold; the image file
// reader is not part of the engine yet, so every load fails and the cache holds only what its
// modes make without loading.
#include "cache/CachePtr.h"
#include "image/Image.h"

namespace XN {
extern Cache<Image> ImageCache;
using ImagePtr = CachePtr<Image, ImageCache>;
}  // namespace XN
