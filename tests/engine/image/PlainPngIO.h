#pragma once
// libpng I/O callbacks over plain memory, for the tests and the benchmark that compare the
// engine's PNG files with libpng used directly: writing appends to a byte vector, reading takes
// from a cursor and raises a libpng error when the bytes run out.
#include <png.h>

#include <cstring>
#include <vector>

namespace XNTest {
inline void PngToVector(png_structp png, png_bytep data, png_size_t length) {
  auto &out = *static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

struct PngCursor {
  const unsigned char *data;
  size_t left;
};
inline void PngFromCursor(png_structp png, png_bytep data, png_size_t length) {
  auto &c = *static_cast<PngCursor *>(png_get_io_ptr(png));
  if (length > c.left) png_error(png, "Read Error");
  std::memcpy(data, c.data, length);
  c.data += length;
  c.left -= length;
}
}  // namespace XNTest
