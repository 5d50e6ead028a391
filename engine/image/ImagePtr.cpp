/*
 * Defines the image cache, whose load callback forwards to Image::load, at a static initialization
 * priority derived from CACHE_IMAGE.
 */
#include "image/ImagePtr.h"

#include "cache/GlobalCaches.h"

namespace XN {
namespace {
Bool LoadImageFile(Image &image, const Str &path) { return image.load(path); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_IMAGE)))) Cache<Image> ImageCache = GlobalCache<Image>(CACHE_IMAGE, LoadImageFile);
}  // namespace XN
