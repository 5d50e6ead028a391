/*
 * Packs an image's pixels into a bottom-up byte buffer, then copies that buffer flipped into an
 * SDL surface, which is either kept as the icon or used up in making a cursor. Image::createIcon
 * drops the result of create, so its callers learn of a failure from an ImageIcon whose is() is
 * false. At most one of the two handles is set at a time.
 */
#include "image/ImageIcon.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <utility>

#include "image/Image.h"
#include "math/Vec2.h"

namespace XN {
Bool ImageIconPixels(const Image &image, Memc<Byte> &out) {
  out.clear();
  Image decoded;
  const Image *src = &image;
  if (ImageTypeRow(image.hwType()).compressed) {
    if (!image.copyTry(decoded, -1, -1, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true)) return false;
    src = &decoded;
  }
  if (src->type() == IMAGE_NONE || !src->lockRead()) return false;
  Int w = src->lockedSize().x, h = src->lockedSize().y;
  out.setNum(w * h * 4);
  Byte *p = out.data();
  // With h = 3, source row 2 lands at byte 0 and row 0 at byte 2 * w * 4.
  for (Int y = h - 1; y >= 0; y--)
    for (Int x = 0; x < w; x++, p += 4) {
      Color c = src->color(x, y);
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
    }
  src->unlockRead();
  return true;
}

ImageIcon::ImageIcon(ImageIcon &&other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)), cursor_(std::exchange(other.cursor_, nullptr)) {}

ImageIcon &ImageIcon::operator=(ImageIcon &&other) noexcept {
  // Without this test, moving an icon onto itself would free its handles in del() and leave it
  // empty.
  if (this != &other) {
    del();
    surface_ = std::exchange(other.surface_, nullptr);
    cursor_ = std::exchange(other.cursor_, nullptr);
  }
  return *this;
}

Bool ImageIcon::create(const Image &image, const VecI2 *hot_spot) {
  del();
  Memc<Byte> pixels;
  if (!ImageIconPixels(image, pixels)) return false;
  Int w = image.size().x, h = image.size().y;
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  // ARGB8888 words lie in memory as blue, green, red, alpha; the surface's rows run top-down.
  for (Int y = 0; y < h; y++)
    std::memcpy(static_cast<Byte *>(surface->pixels) + Long(y) * surface->pitch, pixels.data() + Long(h - 1 - y) * w * 4, size_t(w) * 4);
  if (!hot_spot) {
    surface_ = surface;
    return true;
  }
  cursor_ = SDL_CreateColorCursor(surface, hot_spot->x, hot_spot->y);
  // The finished cursor no longer needs the surface, so it is freed whether or not SDL made the
  // cursor.
  SDL_FreeSurface(surface);
  return cursor_ != nullptr;
}

ImageIcon Image::createIcon(const VecI2 *hot_spot) const {
  ImageIcon icon;
  icon.create(*this, hot_spot);
  return icon;
}

void ImageIcon::del() {
  if (surface_) SDL_FreeSurface(surface_);
  if (cursor_) SDL_FreeCursor(cursor_);
  surface_ = nullptr;
  cursor_ = nullptr;
}
}  // namespace XN
