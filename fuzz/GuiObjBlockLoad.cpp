// The GUI object block over arbitrary bytes: the first byte picks the version (0 to 4, 4 being
// unknown) put before the rest. A block that loads saves as version 3 and loads back to the
// same fields; one that fails leaves no description longer than the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "gui/GuiObjBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 16) return 0;
  std::vector<uint8_t> stream = {uint8_t(data[0] % 5)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Bool visible = false, disabled = false;
  Rect rect{};
  Str desc;
  if (!LoadGuiObjBlock(f, {visible, disabled, rect, desc})) {
    if (desc.length() > Int(size)) std::abort();
    return 0;
  }
  File out;
  out.writeMem();
  if (!SaveGuiObjBlock(out, visible, disabled, rect, desc)) std::abort();
  out.pos(0);
  Bool visible2 = !visible, disabled2 = !disabled;
  Rect rect2{};
  Str desc2;
  if (!LoadGuiObjBlock(out, {visible2, disabled2, rect2, desc2})) std::abort();
  if (visible2 != visible || disabled2 != disabled || desc2.length() != desc.length()) std::abort();
  if (desc.length() && std::memcmp(static_cast<CChar *>(desc2), static_cast<CChar *>(desc), sizeof(Char) * size_t(desc.length()))) std::abort();
  if (std::memcmp(&rect2, &rect, sizeof(Rect))) std::abort();
  return 0;
}
