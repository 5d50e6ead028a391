#pragma once
// ImageColorFill: fills packed pixels of one format with a colour, encoded as the pixel code
// encodes it (setColor of the format), as devices do for colour fills of their surfaces.
// False (nothing written) for block-compressed formats and types without pixels. Pure, any
// thread.
#include "image/ImageType.h"

namespace XN {
struct Color;

// Fills the first bytes bytes of data (whole pixels; a partial last pixel is left alone).
Bool ImageColorFill(Byte *data, Long bytes, IMAGE_TYPE type, const Color &color);
}  // namespace XN
