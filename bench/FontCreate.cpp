// Font::create of the engine font's characters (DejaVu Sans, 32 pixels, grey, no shadow, pages
// without mip maps on the memory image device) on one worker, against a plain loop that renders
// the same characters with FT_Load_Char and FT_Render_Glyph at the same size, side by side; then
// the same creation on every processor thread (Cpu.threads), and the engine font's own
// parameters (soft shadow, mip maps). Items are glyphs.
// Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <ft2build.h>

#include <vector>
#include FT_FREETYPE_H

#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/FontRasterizer.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "platform/CPU.h"

using namespace XN;

namespace {
FontCreateParams PlainParams() {
  FontCreateParams p = EngineFontParams();
  p.shadow_strength = 0;
  p.no_mip_maps = true;
  return p;
}

struct ImageDeviceScope {
  MemoryImageDevice images;
  ImageDeviceScope() { ImageDeviceUse(&images); }
  ~ImageDeviceScope() { ImageDeviceUse(nullptr); }
};

void CreateOn(benchmark::State &state, const FontCreateParams &params, UInt threads) {
  ImageDeviceScope device;
  const UInt all = Cpu.threads;
  Cpu.threads = threads;
  Font font;
  for (auto _ : state)
    if (!font.create(params)) state.SkipWithError("Font::create failed");
  Cpu.threads = all;
  state.SetItemsProcessed(state.iterations() * font.glyphs.elms());
  state.counters["threads"] = threads;
}

void FontCreateOneWorker(benchmark::State &state) { CreateOn(state, PlainParams(), 1); }
BENCHMARK(FontCreateOneWorker)->Unit(benchmark::kMillisecond);

void FontCreateAllWorkers(benchmark::State &state) { CreateOn(state, PlainParams(), Cpu.threads); }
BENCHMARK(FontCreateAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void EngineFontAllWorkers(benchmark::State &state) { CreateOn(state, EngineFontParams(), Cpu.threads); }
BENCHMARK(EngineFontAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void FreeTypeRenderLoop(benchmark::State &state) {
  const FontCreateParams p = PlainParams();
  FontFaceMatch match;
  if (!FontFaceFind(p.face_name, 400, p.charset, match)) return state.SkipWithError("no font");
  FT_Library library;
  FT_Face face;
  FT_Init_FreeType(&library);
  FT_New_Face(library, match.file, match.index, &face);
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(p.size));
  const Str chars = p.glyph_chars;
  Long ink = 0;
  for (auto _ : state)
    for (Int i = 0; i < chars.length(); i++) {
      FT_Load_Char(face, chars[i], FT_LOAD_DEFAULT);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
      ink += face->glyph->bitmap.rows;
    }
  benchmark::DoNotOptimize(ink);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  state.SetItemsProcessed(state.iterations() * chars.length());
}
BENCHMARK(FreeTypeRenderLoop)->Unit(benchmark::kMillisecond);

}  // namespace
