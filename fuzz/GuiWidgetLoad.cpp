// Widget files over arbitrary bytes: the first byte picks the widget (its remainder by 9:
// Button, Text, CheckBox, Progress, Slider, TextLine, Window, SlideBar, Region) and the version put after a valid
// GuiObj block (every known version and one above). Names resolve to dummy elements of their caches, so any name loads. A widget
// that loads saves to a file that loads back and saves the same bytes; one that does not load
// is left deleted.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiObjBlock.h"
#include "gui/GuiSkinPtr.h"
#include "gui/Progress.h"
#include "gui/Region.h"
#include "gui/SlideBar.h"
#include "gui/Slider.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/TextStylePtr.h"
#include "gui/Window.h"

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
    if (w.type != XN::GO_NONE) std::abort();
    if constexpr (requires { w.text; })
      if (w.text.length()) std::abort();
    if constexpr (requires { w.title; })
      if (w.title.length()) std::abort();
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
  // Each widget with its latest version.
  static constexpr UInt Latest[] = {6, 5, 1, 4, 2, 6, 4, 6, 3};
  const Int kind = data[0] % 9;
  stream.push_back(uint8_t(data[0] / 9 % (Latest[kind] + 2)));
  stream.insert(stream.end(), data + 1, data + size);
  switch (kind) {
    case 0: Check<Button>(stream); break;
    case 1: Check<Text>(stream); break;
    case 2: Check<CheckBox>(stream); break;
    case 3: Check<Progress>(stream); break;
    case 4: Check<Slider>(stream); break;
    case 5: Check<TextLine>(stream); break;
    case 6: Check<Window>(stream); break;
    case 7: Check<SlideBar>(stream); break;
    default: Check<Region>(stream);
  }
  return 0;
}
