/*
 * Decodes block-compressed images for editing and encodes them back, both through copyTry. The
 * hardware type, not the requested one, decides whether decoding is needed; other images pass
 * through untouched.
 */
#include "image/ImageEdit.h"

namespace XN {
namespace {
// src decoded into dest (which may be src) as a software R8G8B8A8 picture of one level.
Bool DecodeForEdit(const Image &src, Image &dest, Int depth) {
  return src.copyTry(dest, -1, -1, depth, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, false, false, false, true);
}
}  // namespace

Bool DecompressForEdit(Image &image, Int &type, Int &mode, Int &mip_maps) {
  // Saved before decoding, which replaces all three in place.
  type = image.hwType();
  mode = image.mode();
  mip_maps = image.mipMaps();
  if (image.type() == IMAGE_NONE) return false;
  return !ImageTypeRow(type).compressed || DecodeForEdit(image, image, -1);
}

const Image *ReadableForEdit(const Image &image, Image &decoded, Bool flat) {
  if (!ImageTypeRow(image.hwType()).compressed) return &image;
  return DecodeForEdit(image, decoded, flat ? 1 : -1) ? &decoded : nullptr;
}

void RecompressAfterEdit(Image &image, Int type, Int mode, Int mip_maps) {
  if (ImageTypeRow(type).compressed) image.copyTry(image, -1, -1, -1, type, mode, mip_maps, FILTER_DEFAULT, true, false, false, false, true);
}

void ExchangeEdited(Image &image, Image &second, Bool clamp) {
  // The order matters: second is unlocked before its levels are rebuilt, and both locks are gone
  // before the records change places.
  second.unlock();
  RebuildEditedMipMaps(second, clamp);
  image.unlockRead();
  Swap(image, second);
}
}  // namespace XN
