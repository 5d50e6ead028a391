// A draw loop that sets its states through the display's render-state cache (D's setters),
// most of them redundant (blend mode alternating between two modes, the rest the same every
// draw), against a hand-written loop issuing only the GL calls those changes need, side by side on llvmpipe.
// The cache's loop reports the GL calls it made per draw ("gl_calls_per_draw"). The machine's
// load moves both figures: compare them with --benchmark_repetitions=12
// --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include "GlBenchScene.h"
#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlRenderStates.h"
#include "graphics/Display.h"

namespace {
using XNBench::Scene;
using namespace XN;

void RenderStateCacheDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  GlRenderStates gl;
  RenderStates &states = D;
  states.device = &gl;
  states.targetSize = {4, 4};
  states.resetStates();
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
  Gl->UseProgram(scene.program.glName());
  GlCounter counter;
  Long draws = 0;
  for (auto _ : state) {
    states.alpha(draws & 1 ? ALPHA_ADD : ALPHA_BLEND);
    states.depth(false);
    states.depthWrite(true);
    states.cull(false);
    states.stencil(0);
    states.colorWrite(0x0F, 0);
    states.wire(false);
    states.depthBias(0);
    states.viewportSet(RectI{{0, 0}, {4, 4}});
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
    draws++;
  }
  state.counters["gl_calls_per_draw"] = Dbl(counter.total()) / Dbl(draws ? draws : 1);
  Gl->Finish();
  states.device = nullptr;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RenderStateCacheDraws);

void HandWrittenGlDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
  Gl->UseProgram(scene.program.glName());
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  Long draws = 0;
  for (auto _ : state) {
    if (draws & 1)
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    draws++;
  }
  glFinish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HandWrittenGlDraws);
}  // namespace
