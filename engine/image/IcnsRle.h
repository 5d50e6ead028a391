#pragma once
// The run-length coding of the small sizes of Apple icon files: the red, then green, then blue
// channel of R8G8B8A8 pixels, each coded on its own over all pixels in memory order. Packets:
// a header byte n of 0..127 followed by n + 1 literal bytes, or a header byte n of 128..255
// followed by one byte that repeats n - 125 times (3..130). Writes to f at its position; a
// failed write shows in f's ok state. Pure otherwise, any thread.
#include "base/Types.h"

namespace XN {
class File;

// byte_size: the bytes of the pixels (4 per pixel); a trailing part of a pixel is ignored.
void IcnsRleChannel(File &f, const Byte *pixels, Int byte_size);
}  // namespace XN
