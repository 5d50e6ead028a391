// TextStyle::drawLine of a 10,000-character line against the same glyph quads put through the
// immediate drawing layer directly (VtxInd::image and VtxInd::fontQuad), side by side on the
// memory device (MemoryGl, MemoryImageDevice): both fill the same dynamic vertex buffer, so the
// difference is what laying out the line costs (glyph lookups, kerning, pixel snapping, codes).
// The line starts at its x (alignment 1), as the direct loop does. Items are glyphs; "quads_per_flush" counts the glyph quads between two flushes of the layer.
// Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <vector>

#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "graphics/VtxInd.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"

using namespace XN;

namespace {
constexpr Int LineLength = 10000;

// The display on the memory device and a font of the 95 printable ASCII characters, 8 pixels
// high, each 5 wide with a profile, on one 8 x 760 L8A8 page; a line of them cycling.
struct TextScene {
  MemoryGl gl;
  MemoryImageDevice images;
  Font font;
  TextStyle style;
  std::vector<Char> line;

  TextScene() {
    ImageDeviceUse(&images);
    D.create();
    font.height = 8;
    font.images.setNum(1);
    font.images[0].createTry(760, 8, 1, IMAGE_L8A8, IMAGE_MODE_TEXTURE, 1);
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
    style.font = &font;
    style.size = D.pixelToScreenSize(VecI2(8, 8));
    style.alignment = Vec2(1, 1);  // starting at x: no measuring pass
    line.resize(LineLength + 1);
    for (Int i = 0; i < LineLength; i++) line[size_t(i)] = Char('!' + i % 94);
    line[LineLength] = 0;
  }
  ~TextScene() {
    style.font = nullptr;
    font.del();
    D.del();
    ImageDeviceUse(nullptr);
  }
};

void DrawLineOfText(benchmark::State &state) {
  TextScene scene;
  for (auto _ : state) {
    scene.style.draw(-1, 0, scene.line.data());
    scene.gl.clearCalls();
  }
  state.SetItemsProcessed(state.iterations() * LineLength);
}
BENCHMARK(DrawLineOfText);

void GlyphQuadsThroughVtxInd(benchmark::State &state) {
  TextScene scene;
  const Flt sx = scene.style.size.x / 8, sy = scene.style.size.y / 8;
  Int quads = 0, flushes = 0;
  for (auto _ : state) {
    VtxInd::end();
    Flt x = -1;
    for (Int i = 0; i < LineLength; i++) {
      const FontGlyph &g = scene.font.glyphs[scene.font.glyphIndex(scene.line[size_t(i)])];
      VtxInd::image(&scene.font.images[g.image]);
      Int before = VtxInd::queued;
      VtxInd::fontQuad(Rect(Vec2(x, -g.height_padded * sy), Vec2(x + g.width_padded * sx, 0)), g.tex_rect);
      if (VtxInd::queued < before) flushes++;
      quads++;
      x += g.width * sx;
    }
    VtxInd::end();
    flushes++;
    scene.gl.clearCalls();
  }
  state.SetItemsProcessed(state.iterations() * LineLength);
  state.counters["quads_per_flush"] = flushes ? Dbl(quads) / flushes : 0;
}
BENCHMARK(GlyphQuadsThroughVtxInd);
}  // namespace
