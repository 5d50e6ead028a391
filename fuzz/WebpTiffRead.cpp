// The WebP and TIFF readers over arbitrary bytes from memory, the first byte choosing the
// reader: a stream either reads into an Image within the readers' limit, with the File behind
// what was read, or fails and leaves the Image empty.
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageFileLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > 1 << 20) return 0;
  File f(data + 1, Int(size - 1));
  Image image;
  Bool ok = data[0] & 1 ? image.ImportTIF(f) : image.ImportWEBP(f);
  if (ok) {
    const VecI &s = image.size();
    if (s.x < 1 || s.y < 1 || s.x > ImageFileMaxSide || s.y > ImageFileMaxSide || f.pos() > f.size()) std::abort();
  } else if (image.type() != IMAGE_NONE || image.data()) {
    std::abort();
  }
  return 0;
}
