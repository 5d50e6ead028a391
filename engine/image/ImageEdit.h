#pragma once
// The edit cycle that Image's in-place operations share. A block-compressed image cannot be
// edited pixel by pixel, so an operation first decodes it into a software R8G8B8A8 picture of
// one level (DecompressForEdit), works on level 0 under a read-write lock, rebuilds the lower
// levels and finally encodes the picture back into the hardware type, mode and level count it
// had (RecompressAfterEdit). Operations whose pixels depend on neighbours they also change write
// into a second image and hand it over with ExchangeEdited, which swaps the whole records.
//
// Threads: the image is used from the calling thread only, as every Image operation.
// Failure: nothing is reported. DecompressForEdit answers false for an empty image or a failed
// decoding and leaves the image as it was; a failed lock skips the work but still re-encodes.
#include "base/Types.h"
#include "image/FilterType.h"
#include "image/Image.h"

namespace XN {
// Stores the image's hwType, mode and mipMaps into the outputs and, when hwType is
// block-compressed, converts the image in place to a software R8G8B8A8 picture of one level.
// False when the image is empty or the conversion fails (image unchanged).
Bool DecompressForEdit(Image &image, Int &type, Int &mode, Int &mip_maps);
// What an operation that leaves image itself unchanged reads: image, or for a block-compressed
// image its decoding into decoded (software R8G8B8A8, one level, depth kept or 1 when flat);
// null when that decoding fails.
const Image *ReadableForEdit(const Image &image, Image &decoded, Bool flat = false);
// Converts an image that DecompressForEdit decoded back to the remembered block type, mode and
// level count; nothing when type is not block-compressed.
void RecompressAfterEdit(Image &image, Int type, Int mode, Int mip_maps);
// Rebuilds the lower levels the way every edit does: the default filter, clamped borders or
// wrapped ones, no alpha weighting, no compression flag and no blur.
inline Image &RebuildEditedMipMaps(Image &image, Bool clamp = true) {
  return image.updateMipMaps(FILTER_DEFAULT, clamp, false, false, 0, 256);
}
// Hands the result of a pass over: unlocks the second image and rebuilds its lower levels (with
// clamped or wrapped borders), unlocks the read lock of image and exchanges the two records, so
// that image owns the new pixels and second the old ones.
void ExchangeEdited(Image &image, Image &second, Bool clamp);

// Every pixel of a locked level of the given size, the last slice, row and pixel first.
template <typename Visit> void ForEachPixelBackwards(const VecI &size, Visit &&visit) {
  for (Int z = size.z - 1; z >= 0; z--)
    for (Int y = size.y - 1; y >= 0; y--)
      for (Int x = size.x - 1; x >= 0; x--) visit(x, y, z);
}

// The whole cycle for operations that change level 0 in place: decode, prepare(type, mode,
// mip_maps) (which may convert the image further and change the remembered format it is
// encoded back into), lock level 0 for reading and writing, work() on the locked image, unlock,
// rebuild the lower levels (clamp as given), encode back. Empty images are left alone.
template <typename Prepare, typename Work> Image &EditInPlace(Image &image, Bool clamp, Prepare &&prepare, Work &&work) {
  Int type, mode, mip_maps;
  if (!DecompressForEdit(image, type, mode, mip_maps)) return image;
  prepare(type, mode, mip_maps);
  if (image.lock(LOCK_READ_WRITE)) {
    work();
    image.unlock();
    RebuildEditedMipMaps(image, clamp);
  }
  RecompressAfterEdit(image, type, mode, mip_maps);
  return image;
}
template <typename Work> Image &EditInPlace(Image &image, Bool clamp, Work &&work) {
  return EditInPlace(image, clamp, [](Int &, Int &, Int &) {}, work);
}
// EditInPlace with a visit of every pixel of every slice of level 0, the last first.
template <typename Visit> Image &EditPixels(Image &image, Visit &&visit) {
  return EditInPlace(image, true, [&] { ForEachPixelBackwards(image.lockedSize(), visit); });
}
}  // namespace XN
