// The "PIMG" panel image reader over arbitrary bytes after its magic: the first byte picks the
// version (1 and 2 included); with its top bit the first 100 bytes fill the slice fields and an
// engine image magic follows them, so that the picture reader runs on the rest. A load either
// succeeds or leaves an empty picture and zero slice data (it then saves the bytes of a fresh
// panel image).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "gui/PanelImage.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"

namespace {
std::vector<uint8_t> SavedBytes(const XN::PanelImage &p) {
  XN::File f;
  f.writeMem();
  if (!p.save(f)) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > 1 << 20) return 0;
  static MemoryImageDevice device;  // pictures may be textures
  ImageDeviceUse(&device);
  std::vector<uint8_t> stream = {'P', 'I', 'M', 'G', uint8_t(data[0] % 3)};
  size_t rest = 1;
  if (data[0] >= 128) {
    stream.back() = 0;
    size_t slices = size - 1 < 100 ? size - 1 : 100;
    stream.insert(stream.end(), data + 1, data + 1 + slices);
    stream.insert(stream.end(), {'G', 'F', 'X', 0});
    rest += slices;
  }
  stream.insert(stream.end(), data + rest, data + size);
  File f(stream.data(), Int(stream.size()));
  PanelImage loaded;
  if (!loaded.load(f) && (loaded.type() != IMAGE_NONE || SavedBytes(loaded) != SavedBytes(PanelImage()))) std::abort();
  ImageDeviceUse(nullptr);
  return 0;
}
