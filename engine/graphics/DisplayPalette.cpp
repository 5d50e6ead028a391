// The display's two colour palettes: the images' cache references and their software copies.
#include "graphics/Display.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

namespace XN {
void Display::colorPaletteSet(Int slot, const ImagePtr &image) {
  if (palette_[slot].get() != image.get()) palette_[slot] = image;
  // A failed copy would leave the previous palette's copy behind: the slot's copy is emptied.
  if (!image.get() || !image->copyTry(paletteCopy_[slot], -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1))
    paletteCopy_[slot].del();
}
}  // namespace XN
