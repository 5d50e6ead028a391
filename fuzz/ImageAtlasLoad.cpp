// The atlas reader over arbitrary bytes after its magic (the first byte choosing the version, 2
// and above included, or with its top bit a small part count so that the part records are
// read): a load either succeeds or fails with the atlas left empty.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "image/ImageAtlas.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > 1 << 20) return 0;
  static MemoryImageDevice device;  // atlas images are textures
  ImageDeviceUse(&device);
  std::vector<uint8_t> stream = {'I', 'M', 'G', 'A', uint8_t(data[0] % 3)};
  if (data[0] >= 128 && size >= 2) {
    stream.back() = uint8_t(data[0] & 1);
    stream.push_back(uint8_t(data[1] % 8));
    data++, size--;
  }
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  ImageAtlas atlas;
  if (!atlas.load(f) && (atlas.parts.elms() || atlas.images.elms())) std::abort();
  for (const ImageAtlas::Part &part : atlas.parts) atlas.findPartIndex(part.name);
  ImageDeviceUse(nullptr);
  return 0;
}
