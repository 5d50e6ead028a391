// "GSTL" panel files over arbitrary bytes: the first byte picks the version put behind the magic
// (6 and 7 included). Image and panel image names resolve to dummy elements of their caches, so
// any name loads. A panel that loads saves to a file that loads back and saves the same bytes;
// one that does not load has the defaults.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "image/ImagePtr.h"

namespace {
std::vector<uint8_t> SavedPanelBytes(const XN::Panel &p) {
  XN::File f;
  if (!f.writeMem() || !p.save(f, nullptr)) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  static const UInt modes = ImageCache.mode(CACHE_DUMMY_ALWAYS) + PanelImages.mode(CACHE_DUMMY_ALWAYS);
  (void)modes;
  std::vector<uint8_t> stream = {'G', 'S', 'T', 'L', uint8_t(data[0] % 8)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Panel panel;
  if (!panel.load(f, nullptr)) {
    if (SavedPanelBytes(panel) != SavedPanelBytes(Panel())) std::abort();
    return 0;
  }
  const std::vector<uint8_t> saved = SavedPanelBytes(panel);
  File again_file(saved.data(), Int(saved.size()));
  Panel again;
  if (!again.load(again_file, nullptr) || SavedPanelBytes(again) != saved) std::abort();
  return 0;
}
