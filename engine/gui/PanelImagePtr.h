#pragma once
// The panel-image cache and the counted reference into it. Panel images are named by their file
// in the program-wide cache "Panel Image" (64 elements a block), loaded with PanelImage::load
// (name); one that cannot be loaded stops the program through the cache ("Can't load Panel
// Image \"name\""). The cache's rules (CachePtr.h, Cache.h) hold.
#include "cache/CachePtr.h"

namespace XN {
class PanelImage;  // gui/PanelImage.h

extern Cache<PanelImage> PanelImages;
using PanelImagePtr = CachePtr<PanelImage, PanelImages>;
}  // namespace XN
