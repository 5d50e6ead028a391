// The engine image file reader over arbitrary bytes after its magic (the first byte choosing the
// version, 5 and above included), and the import front-end over the raw input: a load either
// gives an Image within the readers' limit or fails and leaves it empty; a header-only read
// always leaves the position where it was, and gives zeros when it fails.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "image/ImageFileLimits.h"
#include "image/ImageHeader.h"
#include "image/MemoryImageDevice.h"

namespace {
void CheckLoaded(XN::Bool ok, const XN::Image &image) {
  using namespace XN;
  if (ok) {
    const VecI &s = image.size();
    if (s.x > ImageFileMaxSide || s.y > ImageFileMaxSide || s.z > ImageFileMaxSide || s.x < 0) std::abort();
  } else if (image.type() != IMAGE_NONE || image.data()) {
    std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > 1 << 20) return 0;
  static MemoryImageDevice device;  // device textures live in memory
  ImageDeviceUse(&device);
  std::vector<uint8_t> stream = {'G', 'F', 'X', 0, uint8_t(data[0] % 6)};
  if (data[0] >= 128 && size >= 7) {
    // Mostly plausible: a version-4 header of small sizes, any type, mode and level count,
    // so that the level readers run on the rest.
    stream.back() = 4;
    for (Int axis = 1; axis <= 3; axis++) stream.insert(stream.end(), {uint8_t(axis == 3 ? 1 + data[3] % 3 : 1 + data[axis] % 40), 0, 0, 0});
    stream.insert(stream.end(), {uint8_t(data[4] % 52), uint8_t(data[5] % 5), uint8_t(data[6] % 8)});
    data += 6, size -= 6;
  }
  stream.insert(stream.end(), data + 1, data + size);

  File f(stream.data(), Int(stream.size()));
  ImageHeader header;
  Bool header_ok = ImageLoadHeader(f, header);
  if (f.pos() != 0 || (!header_ok && (header.width || header.height || header.depth || header.type || header.mode || header.mipMaps))) std::abort();
  Image image;
  CheckLoaded(image.load(f), image);

  File raw(data, Int(size));
  CheckLoaded(image.ImportTry(raw, -1, -1, -1), image);
  ImageDeviceUse(nullptr);
  return 0;
}
