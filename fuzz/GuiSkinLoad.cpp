// "GSKN" GUI skin files over arbitrary bytes: the first byte picks the version put behind the
// magic (1 and 2 included). Every reference resolves to a dummy element of its cache, so any
// name loads. A skin that loads saves to a file that loads back and saves the same bytes; one
// that does not load equals a new skin.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"

namespace {
std::vector<uint8_t> SavedSkinBytes(const XN::GuiSkin &skin) {
  XN::File f;
  if (!f.writeMem() || !skin.save(f, nullptr)) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  static const UInt modes = Fonts.mode(CACHE_DUMMY_ALWAYS) + TextStyles.mode(CACHE_DUMMY_ALWAYS) + Panels.mode(CACHE_DUMMY_ALWAYS) +
                            PanelImages.mode(CACHE_DUMMY_ALWAYS) + ImageCache.mode(CACHE_DUMMY_ALWAYS);
  (void)modes;
  std::vector<uint8_t> stream = {'G', 'S', 'K', 'N', uint8_t(data[0] % 3)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  GuiSkin skin;
  if (!skin.load(f, nullptr)) {
    if (!(skin == GuiSkin())) std::abort();
    return 0;
  }
  const std::vector<uint8_t> saved = SavedSkinBytes(skin);
  File again_file(saved.data(), Int(saved.size()));
  GuiSkin again;
  if (!again.load(again_file, nullptr) || SavedSkinBytes(again) != saved) std::abort();
  return 0;
}
