#include "image/ImagePtr.h"

#include "application/GlobalCaches.h"

namespace XN {
namespace {
// No image file can be read yet: the load fails and leaves the element empty.
Bool LoadImageFile(Image &, const Str &) { return false; }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_IMAGE)))) Cache<Image> ImageCache = GlobalCache<Image>(CACHE_IMAGE, LoadImageFile);
}  // namespace XN
