#include "image/ImageColorFill.h"

#include <cstring>

#include "image/Image.h"
#include "math/Color.h"

namespace XN {
Bool ImageColorFill(Byte *data, Long bytes, IMAGE_TYPE type, const Color &color) {
  if (ImageTypeRow(type).compressed) return false;
  // One pixel encoded by the pixel code, repeated over the packed rows.
  Image pixel;
  if (!pixel.createTry(1, 1, 1, type, IMAGE_MODE_MEMORY, 1, false)) return false;
  pixel.setColor(0, 0, color);
  Long size = pixel.bytePP();
  if (size <= 0) return false;
  for (Long offset = 0; offset + size <= bytes; offset += size) std::memcpy(data + offset, pixel.data(), size_t(size));
  return true;
}
}  // namespace XN
