/*
 * Defines the panel image cache at a set static-initialization priority, with a loader that reads
 * an image by its file name.
 */
#include "gui/PanelImagePtr.h"

#include "cache/GlobalCaches.h"
#include "gui/PanelImage.h"

namespace XN {
namespace {
Bool LoadPanelImageElement(PanelImage &image, const Str &file) { return image.load(file); }
}  // namespace

__attribute__((init_priority(InitCache(CACHE_PANEL_IMAGE)))) Cache<PanelImage> PanelImages = GlobalCache<PanelImage>(CACHE_PANEL_IMAGE, LoadPanelImageElement);
}  // namespace XN
