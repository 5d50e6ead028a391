#pragma once
// Small fonts made by tests: height 8, no padding, glyph i in the 8 x 8 cell at x = 8 i of one
// L8A8 page (8 x count pixels wide, one level, of the mode asked: textures need an image device).
// Each glyph's ink is its left ceil(width / 2) columns at full coverage over its whole height,
// the rest of the cell empty; no shadow. Its left and right profiles are the same byte in all
// eight bands (255: no ink). UnitTextStyle draws with such a font pixel for unit.
#include <gtest/gtest.h>

#include <initializer_list>

#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "image/ImageMode.h"

namespace XNTest {
struct TestGlyph {
  XN::Char chr;
  XN::Byte width, left, right;
};

inline void MakeTestFont(XN::Font &font, std::initializer_list<TestGlyph> glyphs, XN::Int mode = XN::IMAGE_MODE_TEXTURE) {
  using namespace XN;
  font.del();
  font.height = 8;
  const Int count = Int(glyphs.size()), page_w = 8 * (count > 0 ? count : 1);
  font.images.setNum(1);
  Image &page = font.images[0];
  ASSERT_TRUE(page.createTry(page_w, 8, 1, IMAGE_L8A8, mode, 1));
  ASSERT_TRUE(page.lock(LOCK_WRITE));
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < page_w; x++) page.setColor(x, y, Color(0, 0, 0, 0));
  font.glyphs.setNum(count);
  Int i = 0;
  for (const TestGlyph &t : glyphs) {
    FontGlyph &g = font.glyphs[i];
    g = FontGlyph{};
    g.chr = t.chr;
    g.width = g.width_padded = t.width;
    g.height = g.height_padded = 8;
    for (Int b = 0; b < 8; b++) g.left[b] = t.left, g.right[b] = t.right;
    g.tex_rect = Rect(Vec2(Flt(8 * i) / page_w, 0), Vec2(Flt(8 * i + t.width) / page_w, 1));
    for (Int y = 0; y < 8; y++)
      for (Int x = 0; x < (t.width + 1) / 2; x++) page.setColor(8 * i + x, y, Color(255, 255, 255, 0));
    i++;
  }
  page.unlock();
  font.rebuildTables();
}

// A style of one font pixel per screen unit for a font of height 8 (size 8), no gap, no
// snapping, the line starting at x with its top at y.
inline XN::TextStyle UnitTextStyle(XN::Font &font) {
  XN::TextStyle s;
  s.font = &font;
  s.size = XN::Vec2(8, 8);
  s.char_gap = 0;
  s.snap_to_pixels = false;
  s.alignment = XN::Vec2(1, -1);
  return s;
}
}  // namespace XNTest
