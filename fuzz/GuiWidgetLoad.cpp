// Widget files over arbitrary bytes: the first byte picks the widget (its remainder by 12:
// Button, Text, CheckBox, Progress, Slider, TextLine, Window, SlideBar, Region, GuiImage, Viewport,
// GuiCustom) and the version put after a valid
// GuiObj block (every known version and one above). Names resolve to dummy elements of their caches, so any name loads. A widget
// that loads saves to a file that loads back and saves the same bytes; one that does not load
// is left deleted.
#include <cstdint>
#include <vector>

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiCustom.h"
#include "gui/GuiImage.h"
#include "gui/Progress.h"
#include "gui/Region.h"
#include "gui/SlideBar.h"
#include "gui/Slider.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/Viewport.h"
#include "gui/Window.h"
#include "WidgetRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  XnFuzz::DummyWidgetCaches();
  std::vector<uint8_t> stream = XnFuzz::GuiObjBlockStream(Rect(Vec2(0, 0), Vec2(1, 1)));
  // Each widget with its latest version.
  static constexpr UInt Latest[] = {6, 5, 1, 4, 2, 6, 4, 6, 3, 5, 1, 0};
  const Int kind = data[0] % 12;
  stream.push_back(uint8_t(data[0] / 12 % (Latest[kind] + 2)));
  stream.insert(stream.end(), data + 1, data + size);
  switch (kind) {
    case 0: XnFuzz::CheckRoundTrip<Button>(stream); break;
    case 1: XnFuzz::CheckRoundTrip<Text>(stream); break;
    case 2: XnFuzz::CheckRoundTrip<CheckBox>(stream); break;
    case 3: XnFuzz::CheckRoundTrip<Progress>(stream); break;
    case 4: XnFuzz::CheckRoundTrip<Slider>(stream); break;
    case 5: XnFuzz::CheckRoundTrip<TextLine>(stream); break;
    case 6: XnFuzz::CheckRoundTrip<Window>(stream); break;
    case 7: XnFuzz::CheckRoundTrip<SlideBar>(stream); break;
    case 8: XnFuzz::CheckRoundTrip<Region>(stream); break;
    case 9: XnFuzz::CheckRoundTrip<GuiImage>(stream); break;
    case 10: XnFuzz::CheckRoundTrip<Viewport>(stream); break;
    default: XnFuzz::CheckRoundTrip<GuiCustom>(stream);
  }
  return 0;
}
