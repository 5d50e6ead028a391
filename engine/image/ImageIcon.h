#pragma once
// Icons and cursors made from images. ImageIconPixels packs an image's pixels the way an icon
// bitmap holds them: 32 bits a pixel, bytes blue, green, red, alpha in memory, the bottom row
// first (y = height - 1), each row from x = 0 up. ImageIcon owns what SDL makes of them: an
// SDL surface (SDL_PIXELFORMAT_ARGB8888, rows top-down) for SDL_SetWindowIcon when there is no
// hot spot, or a colour cursor with the hot spot for SDL_SetCursor; it frees it when it ends.
//
// Threads: ImageIconPixels on any thread (it locks the image for reading, so the image's
// owner serialises access as for every pixel read); Image::createIcon and ImageIcon on the main
// thread (SDL video).
// Failure: an empty image, a failed decoding or lock give false (ImageIconPixels) or an empty
// ImageIcon; so does an SDL that cannot make a surface or cursor (no video for cursors).
#include "memory/Memc.h"

struct SDL_Cursor;
struct SDL_Surface;

namespace XN {
class Image;
struct VecI2;

// The bytes of image's level 0 (block formats decoded to B8G8R8A8 first), as above; false, out
// empty, when the image is empty or cannot be read.
Bool ImageIconPixels(const Image &image, Memc<Byte> &out);

class ImageIcon {
 public:
  ImageIcon() = default;
  ~ImageIcon() { del(); }
  ImageIcon(ImageIcon &&other) noexcept;
  ImageIcon &operator=(ImageIcon &&other) noexcept;
  ImageIcon(const ImageIcon &) = delete;
  ImageIcon &operator=(const ImageIcon &) = delete;

  void del();

  Bool is() const { return surface_ || cursor_; }
  Bool isCursor() const { return cursor_ != nullptr; }
  SDL_Surface *surface() const { return surface_; }  // the icon; null for a cursor
  SDL_Cursor *cursor() const { return cursor_; }      // the cursor; null for an icon

 private:
  friend class Image;
  // Makes the icon (hot_spot null) or cursor of image; false, empty, on failure.
  Bool create(const Image &image, const VecI2 *hot_spot);

  SDL_Surface *surface_ = nullptr;
  SDL_Cursor *cursor_ = nullptr;
};
}  // namespace XN
