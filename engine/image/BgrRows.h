#pragma once
// One row of a locked picture as BMP and TGA files store it: blue, green and red of every
// pixel (and alpha for four bytes a pixel), or one grey byte a pixel. Rows already in that
// layout (B8G8R8A8, B8G8R8, one-byte types) are copied; others go through the colour access,
// grey as the rounded pixelF x 255. Pure on the caller's locked Image.
#include "image/Image.h"

namespace XN {
// out holds width x bytes_per_pixel bytes; bytes_per_pixel is 1, 3 or 4.
void BgrRow(const Image &image, Int y, Int bytes_per_pixel, Byte *out);
// The bytes per pixel such a file stores for type: 1 for one channel, 4 with alpha, else 3.
Int BgrBytesPerPixel(Int type);
}  // namespace XN
