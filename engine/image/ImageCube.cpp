/*
 * Converts between a cube image and a flat picture. A cube becomes a strip of six faces side by
 * side, and a strip or a single picture becomes a cube. Both directions share the StripFaces order
 * and build in a local image that is swapped in at the end, so a failure leaves the target
 * unchanged.
 */
#include <cstring>

#include "image/FilterType.h"
#include "image/Image.h"

namespace XN {
namespace {
// The cube faces in a strip, left to right (faces: 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z).
constexpr Int StripFaces[6] = {1, 4, 0, 5, 3, 2};
}  // namespace

Bool Image::cubeToStrip(const Image &cube, Int type, Int mode) {
  if (cube.mode_ != IMAGE_MODE_CUBE) return false;
  if (type <= 0) type = cube.type_;
  if (mode < 0 || mode == IMAGE_MODE_CUBE) mode = IMAGE_MODE_MEMORY;
  Int f = cube.size_.y;
  Image strip;
  Bool blocks = ImageTypeRow(type).compressed;
  // A block type is assembled as R8G8B8A8 in software, because faces are placed by bytes per
  // pixel; the copyTry below encodes it.
  if (!strip.createEx(6 * f, f, 1, blocks ? IMAGE_R8G8B8A8 : type, blocks ? IMAGE_MODE_MEMORY : mode, 1, 1, IMAGE_B8G8R8A8)) return false;
  if (!strip.lock(LOCK_WRITE)) return false;
  for (Int n = 5; n >= 0; n--) {
    Image face;
    // Extracting in the strip's own hardware type gives both images the same pixel size, as the
    // memcpy needs.
    if (!cube.extractMipMap(face, strip.hw_type_, IMAGE_MODE_MEMORY, 0, StripFaces[n]) || !face.lockRead()) {
      strip.unlock();
      return false;
    }
    Int bytes = f * face.byte_pp_;
    // With f = 64 and 4 bytes per pixel, n = 2 (face 0) starts at byte 512 of each row, pixel 128.
    for (Int y = 0; y < f; y++) std::memcpy(strip.data_ + Long(y) * strip.pitch_ + Long(n) * bytes, face.data_ + Long(y) * face.pitch_, bytes);
    face.unlockRead();
  }
  strip.unlock();
  if (!strip.copyTry(strip, -1, -1, -1, type, mode, -1, FILTER_DEFAULT, true, false, false, false, true)) return false;
  Swap(*this, strip);
  return true;
}

Bool Image::stripToCube(const Image &picture, Int face_size, Int type, Int mip_maps, Int filter) {
  if (picture.mode_ == IMAGE_MODE_CUBE || picture.type_ == IMAGE_NONE) return false;
  if (type <= 0) type = picture.type_;
  if (face_size < 0) face_size = picture.size_.y;
  Image cube;
  if (!cube.createEx(face_size, face_size, 1, type, IMAGE_MODE_CUBE, mip_maps, 1, IMAGE_B8G8R8A8)) return false;
  // A 600 x 100 picture gives 6 and is cut as a strip; 100 x 100 gives 1 and fills every face.
  if (Flt(picture.size_.x) / picture.size_.y < 3.5f) {
    // One picture for every face.
    for (Int face = 5; face >= 0; face--)
      if (!cube.injectMipMap(picture, 0, face, filter, true, false)) return false;
  } else {
    // A strip of six faces.
    Image decoded;
    const Image *strip = &picture;
    if (ImageTypeRow(picture.hw_type_).compressed) {
      // Decoded once here, since crop would otherwise decode the whole strip for each face.
      if (!picture.copyTry(decoded, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT, true, false, false, false, true)) return false;
      strip = &decoded;
    }
    Int w = strip->size_.x;
    for (Int n = 5; n >= 0; n--) {
      Image face;
      strip->crop(face, w * n / 6, 0, 0, w / 6, strip->size_.y, 1);
      if (!cube.injectMipMap(face, 0, StripFaces[n], filter, true, false)) return false;
    }
  }
  cube.updateMipMaps(FILTER_DEFAULT, true, false, false, 0, 256);
  Swap(*this, cube);
  return true;
}
}  // namespace XN
