// Many small quads per frame through the immediate drawing layer (VtxInd::rect into its 16 KiB
// array, each full array appended to the dynamic buffer and drawn through the shared quad list,
// and the rest at the end),
// against a hand-written loop writing the same vertices into one mapped buffer with one indexed
// draw per frame, side by side on llvmpipe. Both report draw calls, maps and bytes mapped per
// frame ("draws_per_frame", "maps_per_frame", "mapped_bytes_per_frame"); items are quads, per
// second of processor time. Compare with
// --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GlBenchScene.h"
#include "geometry/Rect.h"
#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "graphics/Display.h"
#include "graphics/VtxInd.h"
#include "math/ColorConstants.h"
#include "shader/ShaderTech.h"

namespace {
using XNBench::Scene;
using namespace XN;

constexpr Int QuadsPerFrame = 2000;

Rect QuadRect(Int q) {
  Flt x = Flt(q % 50) * 0.04f - 1, y = Flt(q / 50 % 50) * 0.04f - 1;
  return Rect{{x, y}, {x + 0.03f, y + 0.03f}};
}

ShaderTech BenchTech;

void VtxIndQuads(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  VtxIndTechFinder = [](CChar8 *) { return &BenchTech; };
  D.create();
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
  Gl->UseProgram(scene.program.glName());
  Long frames = 0, draws = 0, maps = 0;
  for (auto _ : state) {
    GlCounter counter;
    VtxInd::color(WHITE);
    for (Int q = 0; q < QuadsPerFrame; q++) VtxInd::rect(QuadRect(q));
    VtxInd::end();
    draws += counter.calls(GL_FN_DrawElementsBaseVertex);
    maps += counter.calls(GL_FN_MapBufferRange);
    frames++;
  }
  Gl->Finish();
  state.counters["draws_per_frame"] = Dbl(draws) / Dbl(frames);
  state.counters["maps_per_frame"] = Dbl(maps) / Dbl(frames);
  state.counters["mapped_bytes_per_frame"] = Dbl(QuadsPerFrame) * 4 * VtxTypeSize(VTX_2D_FLAT);  // each map spans the vertices it writes
  state.SetItemsProcessed(state.iterations() * QuadsPerFrame);
  D.del();
  VtxIndTechFinder = nullptr;
}
BENCHMARK(VtxIndQuads);

void HandWrittenQuads(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(scene.set));
  Gl->UseProgram(scene.program.glName());
  const Long bytes = Long(QuadsPerFrame) * 4 * 8;
  UInt vbo = 0, ibo = 0;
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  std::vector<UShort> indices(size_t(QuadsPerFrame) * 6);
  for (Int q = 0; q < QuadsPerFrame; q++) {
    const UShort v = UShort(q * 4), quad[6] = {v, UShort(v + 1), UShort(v + 3), UShort(v + 3), UShort(v + 1), UShort(v + 2)};
    std::memcpy(&indices[size_t(q) * 6], quad, sizeof(quad));
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, Long(indices.size()) * 2, indices.data(), GL_STATIC_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  for (auto _ : state) {
    auto *v = static_cast<Vec2 *>(glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
    for (Int q = 0; q < QuadsPerFrame; q++, v += 4) {
      Rect r = QuadRect(q);
      v[0] = Vec2(r.min.x, r.max.y), v[1] = Vec2(r.max.x, r.max.y), v[2] = Vec2(r.max.x, r.min.y), v[3] = Vec2(r.min.x, r.min.y);
    }
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glDrawElementsBaseVertex(GL_TRIANGLES, QuadsPerFrame * 6, GL_UNSIGNED_SHORT, nullptr, 0);
  }
  glFinish();
  state.counters["draws_per_frame"] = 1;
  state.counters["maps_per_frame"] = 1;
  state.counters["mapped_bytes_per_frame"] = Dbl(bytes);
  state.SetItemsProcessed(state.iterations() * QuadsPerFrame);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
}
BENCHMARK(HandWrittenQuads);
}  // namespace
