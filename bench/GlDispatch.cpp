// A draw loop through the GL layer (the function table, the sampler and framebuffer caches)
// against the same loop of direct GL calls (libOpenGL's exported functions), side by side on
// an EGL surfaceless context (Mesa's llvmpipe without a GPU). Each iteration binds the target
// framebuffer, a sampler, the program and the vertex array, then draws one small triangle
// into a 4 x 4 target. Without a context both report an error. The machine's load moves both
// figures: compare them with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include "GlBenchScene.h"
#include "gl/GlDevice.h"

using namespace XN;

namespace {
using XNBench::Scene;

void GlLayerDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
    Gl->BindSampler(0, GlDev.samplers.get(scene.sampler));
    Gl->UseProgram(scene.program.glName());
    Gl->BindVertexArray(scene.vao);
    Gl->DrawArrays(GL_TRIANGLES, 0, 3);
  }
  Gl->Finish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(GlLayerDraws);

void DirectGlDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  UInt framebuffer = GlDev.framebuffers.get(scene.set), sampler = GlDev.samplers.get(scene.sampler);
  for (auto _ : state) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindSampler(0, sampler);
    glUseProgram(scene.program.glName());
    glBindVertexArray(scene.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glFinish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DirectGlDraws);
}  // namespace
