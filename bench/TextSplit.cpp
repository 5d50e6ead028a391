// SplitText of about 1 MB of words (1 to 9 letters, one space apart) into the lines of a
// 400-pixel column (WRAP_WORDS, kerned spacing, the engine font's characters created from DejaVu
// Sans at 32 pixels) against plain loops over the same text: one summing the font's kerned
// advances (Font::charWidth of each character with its successor, what splitting measures) and
// one summing the plain glyph widths. Items are characters.
// Compare with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <vector>

#include "gui/EngineFont.h"
#include "gui/Font.h"
#include "gui/TextStyle.h"
#include "image/ImageDevice.h"
#include "image/MemoryImageDevice.h"
#include "memory/Memc.h"

using namespace XN;

namespace {
// Words of 1 to 9 letters of the engine font, one space apart, about 1 MB.
struct SplitScene {
  MemoryImageDevice images;
  Font font;
  TextStyle style;
  std::vector<Char> text;
  SplitScene() {
    ImageDeviceUse(&images);
    FontCreateParams p = EngineFontParams();
    p.shadow_strength = 0;
    p.no_mip_maps = true;
    font.create(p);
    style.font = &font;
    style.size = Vec2(32, 32);  // one unit per font pixel
    style.char_gap = 0;
    UInt seed = 1;
    while (text.size() < (1u << 20)) {
      seed = seed * 1664525u + 1013904223u;
      for (UInt n = 1 + (seed >> 28) % 9; n > 0; n--) text.push_back(Char('a' + (seed >> (n * 2)) % 26));
      text.push_back(' ');
    }
    text.push_back(0);
  }
  ~SplitScene() {
    style.font = nullptr;
    font.del();
    ImageDeviceUse(nullptr);
  }
};

void SplitTextOfOneMegabyte(benchmark::State &state) {
  SplitScene scene;
  Memc<TextSplit> lines;
  for (auto _ : state) SplitText(lines, scene.text.data(), scene.style, 400, WRAP_WORDS);
  state.SetItemsProcessed(state.iterations() * Long(scene.text.size() - 1));
  state.counters["lines"] = lines.elms();
}
BENCHMARK(SplitTextOfOneMegabyte)->Unit(benchmark::kMillisecond);

void KernedAdvanceSum(benchmark::State &state) {
  SplitScene scene;
  Long sum = 0;
  for (auto _ : state)
    for (const Char *p = scene.text.data(); *p; p++) sum += scene.font.charWidth(p, SPACING_KERNED);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * Long(scene.text.size() - 1));
}
BENCHMARK(KernedAdvanceSum)->Unit(benchmark::kMillisecond);

void GlyphWidthSum(benchmark::State &state) {
  SplitScene scene;
  Long sum = 0;
  for (auto _ : state)
    for (const Char *p = scene.text.data(); *p; p++) sum += scene.font.charWidth(*p);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * Long(scene.text.size() - 1));
}
BENCHMARK(GlyphWidthSum)->Unit(benchmark::kMillisecond);
}  // namespace
