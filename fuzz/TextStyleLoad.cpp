// "TXDS" text-style files over arbitrary bytes: the first byte picks the version put behind the
// magic (5 to 7 included). Font names resolve to dummy elements of the font cache, so any name
// loads. A style that loads saves to a file that loads back to the same fields; one that does
// not load has the defaults and no font.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cache/CacheMode.h"
#include "file/File.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"

namespace {
bool SameStyle(const XN::TextStyle &a, const XN::TextStyle &b) {
  return a.spacing_mode == b.spacing_mode && a.shadow == b.shadow && a.shade == b.shade && !std::memcmp(&a.color, &b.color, 4) &&
         !std::memcmp(&a.selection_color, &b.selection_color, 4) && !std::memcmp(&a.alignment, &b.alignment, 8) &&
         !std::memcmp(&a.size, &b.size, 8) && !std::memcmp(&a.char_gap, &b.char_gap, 4) && !std::memcmp(&a.line_height, &b.line_height, 4) &&
         a.font.get() == b.font.get();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  static const UInt mode = Fonts.mode(CACHE_DUMMY_ALWAYS);
  (void)mode;
  std::vector<uint8_t> stream = {'T', 'X', 'D', 'S', uint8_t(data[0] % 8)};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  TextStyle style, defaults;
  if (!style.load(f, Str())) {
    if (!SameStyle(style, defaults)) std::abort();
    return 0;
  }
  File saved;
  saved.writeMem();
  TextStyle again;
  if (!style.save(saved, Str()) || !saved.pos(0) || !again.load(saved, Str())) std::abort();
  if (!SameStyle(again, style)) std::abort();
  return 0;
}
