#include "image/FilterType.h"
#include "image/Image.h"
#include "image/ImageEdit.h"

namespace XN {
void Image::crop(Image &dest, Int x, Int y, Int z, Int w, Int h, Int d) const {
  if (type_ == IMAGE_NONE || w < 1 || h < 1 || d < 1) {
    dest.del();
    return;
  }
  if (&dest == this && !x && !y && !z && w == size_.x && h == size_.y && d == size_.z) return;

  // Block formats are cut from their decoded pixels.
  Image decoded;
  const Image *work = ReadableForEdit(*this, decoded);
  if (!work || !work->lockRead()) return;
  Int levels = mip_maps_ > 1 ? 0 : 1;
  Image cut;
  if (!cut.createTry(w, h, d, work->type_, work->mode_, levels, true) || !cut.lock(LOCK_WRITE)) {
    work->unlockRead();
    return;
  }
  // Raw values where a pixel fits 4 bytes, colours for wider pixels of several channels, else
  // single floats; outside the source everything reads as zero.
  Bool raw = work->byte_pp_ <= 4, colors = !raw && ImageTypeRow(work->hw_type_).channels >= 2;
  const VecI &size = cut.locked_size_;
  for (Int k = size.z - 1; k >= 0; k--)
    for (Int j = size.y - 1; j >= 0; j--)
      for (Int i = size.x - 1; i >= 0; i--) {
        if (raw)
          cut.setPixel3D(i, j, k, work->pixel3D(x + i, y + j, z + k));
        else if (colors)
          cut.setColorF3D(i, j, k, work->colorF3D(x + i, y + j, z + k));
        else
          cut.setPixelF3D(i, j, k, work->pixelF3D(x + i, y + j, z + k));
      }
  cut.unlock();
  work->unlockRead();
  RebuildEditedMipMaps(cut);
  cut.copyTry(cut, -1, -1, -1, type_, mode_, levels, FILTER_DEFAULT, true, false, false, false, true);
  Swap(dest, cut);
}
}  // namespace XN
