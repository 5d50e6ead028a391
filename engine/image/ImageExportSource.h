#pragma once
// The picture an image file writer reads its rows from: the Image itself, or a cube as a strip
// of its six faces, converted to the writer's target type when the writer does not take its
// type (block types never taken); locked for reading while the ImageExportSource lives.
#include "image/Image.h"

namespace XN {
class ImageExportSource {
 public:
  ImageExportSource() = default;
  ~ImageExportSource();
  ImageExportSource(const ImageExportSource &) = delete;
  ImageExportSource &operator=(const ImageExportSource &) = delete;

  // takes(type): whether the writer reads rows of that type as they are. A cube's strip keeps
  // the cube's type, block types made target. False for an empty Image, or when the strip, the
  // conversion or the lock fails.
  Bool lock(const Image &image, Int target, Bool (*takes)(Int type));
  const Image &operator*() const { return *source_; }
  const Image *operator->() const { return source_; }

 private:
  Image strip_, converted_;
  const Image *source_ = nullptr;
  Bool locked_ = false;
};

// The takes of a writer that reads every type but the block types.
Bool ImageTypeNotBlocks(Int type);
}  // namespace XN
