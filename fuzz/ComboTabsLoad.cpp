// ComboBox and Tabs files over arbitrary bytes. The first byte picks the form (its remainder by
// 3): a combo box's current form (a valid GuiObj block, then the Button version from the byte's
// quotient: every known one and one above), a combo box's older GuiObj-first form (the GuiObj
// block's version, 0 to 2, from the quotient; the rest from the input), or Tabs (a valid GuiObj
// block, then the version 0 to 2 from the quotient). Names resolve to dummy elements of their
// caches. A widget that loads saves to a file that loads back and saves the same bytes; one that
// does not load is left deleted.
#include <cstdint>
#include <vector>

#include "gui/ComboBox.h"
#include "gui/Tabs.h"
#include "WidgetRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  XnFuzz::DummyWidgetCaches();
  const Int form = data[0] % 3, pick = data[0] / 3;
  std::vector<uint8_t> stream;
  if (form == 1) {
    stream.push_back(uint8_t(pick % 3));
  } else {
    stream = XnFuzz::GuiObjBlockStream(Rect(Vec2(0, 0), Vec2(1, 0.1f)));
    stream.push_back(uint8_t(form == 0 ? pick % 8 : pick % 3));
  }
  stream.insert(stream.end(), data + 1, data + size);
  if (form == 2) XnFuzz::CheckRoundTrip<Tabs>(stream);
  else XnFuzz::CheckRoundTrip<ComboBox>(stream);
  return 0;
}
