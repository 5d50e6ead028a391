// Button and Text files over arbitrary bytes: the first byte picks the widget (even: Button,
// odd: Text) and the version put after a valid GuiObj block (Button 0 to 7, Text 0 to 6, the
// last unknown). Names resolve to dummy elements of their caches, so any name loads. A widget
// that loads saves to a file that loads back and saves the same bytes; one that does not load
// is left deleted.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/Button.h"
#include "gui/GuiObjBlock.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Text.h"
#include "gui/TextStylePtr.h"

namespace {
std::vector<uint8_t> Saved(const XN::GuiObj &obj) {
  XN::File f;
  if (!f.writeMem() || !obj.save(f, XN::Str())) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

template <typename Widget> void Check(const std::vector<uint8_t> &stream) {
  XN::File f(stream.data(), XN::Int(stream.size()));
  Widget w;
  if (!w.load(f, XN::Str())) {
    if (w.type != XN::GO_NONE || w.text.length()) std::abort();
    return;
  }
  const std::vector<uint8_t> saved = Saved(w);
  XN::File again_file(saved.data(), XN::Int(saved.size()));
  Widget again;
  if (!again.load(again_file, XN::Str()) || Saved(again) != saved) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  static const UInt modes =
      ImageCache.mode(CACHE_DUMMY_ALWAYS) + GuiSkins.mode(CACHE_DUMMY_ALWAYS) + TextStyles.mode(CACHE_DUMMY_ALWAYS);
  (void)modes;
  File block;
  block.writeMem();
  SaveGuiObjBlock(block, true, false, Rect(Vec2(0, 0), Vec2(1, 1)), Str(u"tip"));
  std::vector<uint8_t> stream(block.memData(), block.memData() + block.size());
  const bool button = data[0] % 2 == 0;
  stream.push_back(uint8_t(data[0] / 2 % (button ? 8 : 7)));
  stream.insert(stream.end(), data + 1, data + size);
  if (button) Check<Button>(stream);
  else Check<Text>(stream);
  return 0;
}
