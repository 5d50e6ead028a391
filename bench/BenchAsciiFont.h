#pragma once
// The text benchmarks' font: the 95 printable ASCII characters, 8 pixels high, each 5 wide with
// a profile, on one 8 x 760 L8A8 texture page (it needs an image device). False when the page
// cannot be made.
#include "gui/Font.h"
#include "image/ImageMode.h"

namespace XNBench {
inline bool MakeAsciiFont(XN::Font &font) {
  using namespace XN;
  font.height = 8;
  font.images.setNum(1);
  if (!font.images[0].createTry(760, 8, 1, IMAGE_L8A8, IMAGE_MODE_TEXTURE, 1)) return false;
  font.glyphs.setNum(95);
  for (Int i = 0; i < 95; i++) {
    FontGlyph &g = font.glyphs[i];
    g = FontGlyph{};
    g.chr = Char(' ' + i);
    g.width = g.width_padded = 5;
    g.height = g.height_padded = 8;
    for (Int b = 0; b < 8; b++) g.left[b] = Byte(b % 3), g.right[b] = Byte((b + i) % 4);
    g.tex_rect = Rect(Vec2(i * 8 / 760.0f, 0), Vec2((i * 8 + 5) / 760.0f, 1));
  }
  font.rebuildTables();
  return true;
}
}  // namespace XNBench
