/*
 * Checks ImagePtr and ImageCache on files that cannot be loaded: a null pointer and no new cache
 * entry, or an empty usable image in dummy mode.
 */
#include "image/ImagePtr.h"

#include <gtest/gtest.h>

#include "cache/GlobalCaches.h"

using namespace XN;

namespace {
TEST(ImagePtr, CacheOfImagesWhoseLoadsFailCleanly) {
  EXPECT_EQ(GlobalCacheObject(CACHE_IMAGE), &ImageCache);
  Int elms = ImageCache.elms();
  ImagePtr image;
  image.get(u"Images/missing.gfx");
  EXPECT_EQ(image.get(), nullptr);
  EXPECT_EQ(ImageCache.elms(), elms);

  // The cache mode is shared, so the previous one is kept for restoring.
  UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  image.get(u"Images/dummy.gfx");
  ASSERT_NE(image.get(), nullptr);
  EXPECT_EQ(image->type(), IMAGE_NONE);
  EXPECT_TRUE(image->createTry(2, 2, 1, IMAGE_L8, IMAGE_MODE_MEMORY));
  image.clear();
  ImageCache.mode(mode);
  EXPECT_EQ(ImageCache.elms(), elms);
}
}  // namespace
