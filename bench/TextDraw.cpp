// TextStyle::drawLine of a 10,000-character line against the same glyph quads put through the
// immediate drawing layer directly (VtxInd::image and VtxInd::fontQuad), side by side on the
// memory device (MemoryGl, MemoryImageDevice): both fill the same dynamic vertex buffer, so the
// difference is what laying out the line costs (glyph lookups, kerning, pixel snapping, codes).
// The line starts at its x (alignment 1), as the direct loop does. Items are glyphs; "quads_per_flush" counts the glyph quads between two flushes of the layer.
// Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchAsciiFont.h"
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

// The display on the memory device, the benchmarks' ASCII font (BenchAsciiFont.h) and a line of
// its characters cycling.
struct TextScene {
  MemoryGl gl;
  MemoryImageDevice images;
  Font font;
  TextStyle style;
  std::vector<Char> line;

  TextScene() {
    ImageDeviceUse(&images);
    D.create();
    XNBench::MakeAsciiFont(font);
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
