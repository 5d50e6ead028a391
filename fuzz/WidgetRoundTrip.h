#pragma once
// What the widget loaders' fuzz targets share: names resolving to dummy cache elements, a valid
// GuiObj block to start a stream with, and the check of one stream: a widget that loads saves to
// a file that loads back and saves the same bytes; one that does not load is left deleted (no
// kind, no text or title left behind). Breaking either aborts.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/GuiObj.h"
#include "gui/GuiObjBlock.h"
#include "gui/GuiSkinPtr.h"
#include "gui/TextStylePtr.h"
#include "image/ImagePtr.h"

namespace XnFuzz {
// Images, skins and text styles load any name as a dummy element (once per process).
inline void DummyWidgetCaches() {
  using namespace XN;
  static const UInt modes =
      ImageCache.mode(CACHE_DUMMY_ALWAYS) + GuiSkins.mode(CACHE_DUMMY_ALWAYS) + TextStyles.mode(CACHE_DUMMY_ALWAYS);
  (void)modes;
}

// A shown object's GuiObj block over the rectangle, described "tip".
inline std::vector<uint8_t> GuiObjBlockStream(const XN::Rect &rect) {
  XN::File block;
  block.writeMem();
  XN::SaveGuiObjBlock(block, true, false, rect, XN::Str(u"tip"));
  return std::vector<uint8_t>(block.memData(), block.memData() + block.size());
}

inline std::vector<uint8_t> Saved(const XN::GuiObj &obj) {
  XN::File f;
  if (!f.writeMem() || !obj.save(f, XN::Str())) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

template <typename Widget> void CheckRoundTrip(const std::vector<uint8_t> &stream) {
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
}  // namespace XnFuzz
