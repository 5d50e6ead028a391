// "FONT" files over arbitrary bytes: an input that begins with the magic is taken as a whole
// file (so real fonts serve as seeds); otherwise the first byte picks the version put behind the
// magic (6 and 7 included). A font that loads has every glyph but the space on an existing page
// with a height above 0 (created fonts give the space no ink and no page), and saves to bytes
// that load and save again unchanged; one that does not load is empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "SavesAgain.h"
#include "file/File.h"
#include "gui/Font.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size || size > 1 << 20) return 0;
  static MemoryImageDevice device;  // pages are textures
  ImageDeviceUse(&device);
  std::vector<uint8_t> stream;
  if (size >= 4 && !std::memcmp(data, "FONT", 4)) {
    stream.assign(data, data + size);
  } else {
    stream = {'F', 'O', 'N', 'T', uint8_t(data[0] % 8)};
    stream.insert(stream.end(), data + 1, data + size);
  }
  File f(stream.data(), Int(stream.size()));
  {
    Font font;
    if (!font.load(f)) {
      if (font.glyphs.elms() || font.images.elms() || font.height || font.char_to_glyph[Char('A')]) std::abort();
    } else {
      for (const FontGlyph &g : font.glyphs)
        if (g.chr != ' ' && (g.image >= font.images.elms() || !g.height)) std::abort();
      for (Char c = 1; c < 128; c++) {
        const Char pair[2] = {c, 'A'};
        font.charWidth(pair, 2);
      }
      SavesAgainUnchanged(font);
    }
  }
  ImageDeviceUse(nullptr);
  return 0;
}
