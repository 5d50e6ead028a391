// "GOBJ" layout files over arbitrary bytes: the first byte picks the version put after the magic
// (its remainder by 5: 0 to 3 and one above), the rest follows as the file. Names resolve to
// dummy elements of their caches. A container that loads saves to a file that loads back and
// saves the same bytes; one that does not load is left empty. Breaking either aborts.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "gui/GuiObjs.h"
#include "WidgetRoundTrip.h"

namespace {
std::vector<uint8_t> SavedObjs(const XN::GuiObjs &objs) {
  XN::File f;
  if (!f.writeMem() || !objs.save(f, XN::Str())) std::abort();
  return std::vector<uint8_t>(f.memData(), f.memData() + f.size());
}

bool Empty(XN::GuiObjs &objs) {
  if (objs.names.elms() || objs.objs.elms()) return false;
  for (XN::Int t = XN::GO_BUTTON; t < XN::GO_TAB; t++)
    if (objs.list(XN::GUI_OBJ_TYPE(t))->elms()) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  XnFuzz::DummyWidgetCaches();
  std::vector<uint8_t> stream = {'G', 'O', 'B', 'J', uint8_t(data[0] % 5)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  GuiObjs objs;
  if (!objs.load(f, Str())) {
    if (!Empty(objs)) std::abort();
    return 0;
  }
  const std::vector<uint8_t> saved = SavedObjs(objs);
  File again(saved.data(), Int(saved.size()));
  GuiObjs back;
  if (!back.load(again, Str()) || SavedObjs(back) != saved) std::abort();
  return 0;
}
