#pragma once
// The image cache and the counted reference into it. Images loaded from files are named by
// their path in the program-wide cache "Image" (64 elements a block): a new element is an empty
// Image, a removed one is deleted, and an element is loaded from the engine image file of its
// path (Image::load: archives first, then the disk). The cache's rules (CachePtr.h, Cache.h)
// hold.
#include "cache/CachePtr.h"
#include "image/Image.h"

namespace XN {
extern Cache<Image> ImageCache;
using ImagePtr = CachePtr<Image, ImageCache>;
}  // namespace XN
