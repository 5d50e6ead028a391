// 1,000 panel images per frame at 640 x 360 on llvmpipe (PanelImage::draw, 20 vertices each,
// into the renderer's main colour with the main shader), next to a hand-written GL loop drawing
// the same 1,000 meshes (their vertices copied into one mapped stream buffer per frame) with one
// program (picture times a tint plus an added tint, alpha blended) and one static 54-index
// buffer, one draw per panel. Each frame is finished on the device. The hand loop places and
// samples as the engine does: positions half a pixel left and up (where the engine's display
// coordinates put pixel edges) and the picture read through the sampler object the engine's
// frame leaves on unit 0 (linear filtering), not the texture's own nearest minification.
//
// PanelImagesPaired draws one frame of each in every iteration, alternating which goes first,
// so a change of the machine's load between runs favours neither: ms_ours and ms_hand are their
// mean wall times per frame, ours_vs_hand_fps the engine's frames per second as a fraction of the
// hand loop's (ms_hand / ms_ours) over the same moments; read the median of the repetitions.
// "gl_calls" and "gl_calls_hand" are each side's GL calls per panel in a frame.
// "allocs_per_draw" counts the engine's heap blocks taken per panel draw after the first frame
// (Alloc and operator new on the drawing thread, during the engine's frames). "covered" and
// "covered_hand" count the pixels each side's last frame covers: equal when both draw alike.
// Both draw into the renderer's main colour. The hand-written loop leaves its own program,
// vertex array, buffers, texture and render states behind the GL layer's caches: after each of
// its frames the render states are reset (untimed), which makes the layer issue them anew.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "BenchKeepFreedMemory.h"
#include "GlDisplayBench.h"
#include "Hand2DFrame.h"
#include "PanelIndices.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
#include "gl/GlCounter.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VtxFormats.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageMesh.h"
#include "math/ColorConstants.h"
#include "memory/OutOfMemory.h"

using namespace XN;

namespace {
constexpr Int FrameW = 640, FrameH = 360, Panels = 1000, Columns = 40;
using XNBench::PanelIndices;

struct PanelScene {
  XNBench::GlDisplayBench display;
  PanelImage panel;
  std::vector<Rect> rects;
  // The hand-written loop's own program and buffers; it draws into the renderer's main colour too.
  GlProgram program;
  GlBuffer indices;
  UInt vertices = 0, vao = 0;
  GlAttachments set;
  std::vector<Vtx2DTex> mesh;
  UInt sampler = 0;  // the engine's sampler object for the picture, read after its first frame
  Bool ready = false;

  PanelScene() {
    // The driver's frame memory stays with the process: either side's time no longer depends on
    // how the other allocates.
    BenchKeepFreedMemory();
    if (!display.create(FrameW, FrameH, 100, 256)) return;
    // A 64 x 64 picture with 8-texel borders, its bands of different widths (20 vertices).
    if (!panel.createTry(64, 64, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1) || !panel.lock(LOCK_WRITE)) return;
    for (Int y = 0; y < 64; y++)
      for (Int x = 0; x < 64; x++) panel.setColor(x, y, Color(Byte(x * 4), Byte(y * 4), 128, Byte(x < 8 || y < 8 ? 255 : 200)));
    panel.unlock();
    const Vec2 px = D.pixelToScreenSize(VecI2(1, 1));
    for (Int band = 0; band < 3; band++) {
      panel.column_size[band] = Vec2(Flt(4 + band) * px.x, Flt(6 - band) * px.x);
      panel.column_u[band] = Vec2(Flt(8 + band) / 64, Flt(56 - band) / 64);
    }
    panel.row_size = Vec2(5 * px.y, 4 * px.y);
    panel.row_v = Vec2(8 / 64.0f, 56 / 64.0f);
    // Overlapping 40 x 24-pixel panels, 40 a row, 16 pixels apart across and 14 down.
    for (Int i = 0; i < Panels; i++) {
      const Flt x = Flt(i % Columns) * 16, y = Flt(i / Columns) * 14;
      rects.push_back(D.pixelToScreenRect(Rect(Vec2(x, y), Vec2(x + 40, y + 24))));
    }
    mesh.resize(size_t(Panels) * 20);
    for (Int i = 0; i < Panels; i++) PanelImageVertices(panel, rects[size_t(i)], &mesh[size_t(i) * 20]);
    ready = buildLoop();
  }
  Bool buildLoop() {
    if (!program.create("#version 330 core\nlayout(location = 0) in vec2 pos;\nlayout(location = 1) in vec2 tex;\nuniform vec3 scale;\n"
                        "uniform vec3 shift;\nout vec2 uv;\nvoid main() { uv = tex; gl_Position = vec4(pos * scale.xy + shift.xy, 0.0, 1.0); }\n",
                        "#version 330 core\nuniform sampler2D picture;\nuniform vec3 tint;\nuniform vec3 tint_add;\nin vec2 uv;\n"
                        "out vec4 o;\nvoid main() { o = texture(picture, uv) * vec4(tint, 1.0) + vec4(tint_add, 0.0); }\n"))
      return false;
    indices.create(GPU_BUFFER_INDEX, sizeof(PanelIndices), PanelIndices);
    Gl->GenVertexArrays(1, &vao);
    Gl->BindVertexArray(vao);
    Gl->GenBuffers(1, &vertices);
    Gl->BindBuffer(GL_ARRAY_BUFFER, vertices);
    Gl->BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.size() * sizeof(Vtx2DTex)), nullptr, GL_STREAM_DRAW);
    Gl->EnableVertexAttribArray(0);
    Gl->EnableVertexAttribArray(1);
    Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx2DTex), nullptr);
    Gl->VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx2DTex), reinterpret_cast<const void *>(8));
    indices.bind();
    Gl->BindVertexArray(0);
    set.color[0] = display.images->attachment(*Renderer.mainColor.hw());
    return set.color[0].texture != 0;
  }
  ~PanelScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    panel.del();
    program.del();
    indices.del();
    Gl->DeleteBuffers(1, &vertices);
    Gl->DeleteVertexArrays(1, &vao);
  }
};
PanelScene &Scene() {
  static PanelScene scene;
  return scene;
}

void PanelImageFrame(PanelScene &s) {
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, false);
  D.clearCol(TRANSPARENT);
  for (const Rect &r : s.rects) s.panel.draw(WHITE, TRANSPARENT, r);
  Gl->Finish();
}

void HandWrittenFrame(PanelScene &s) {
  const GLuint prog = s.program.glName();
  const Long bytes = Long(s.mesh.size() * sizeof(Vtx2DTex));
  XNBench::BeginHand2DFrame(s.set, FrameW, FrameH, prog);
  Gl->Uniform3f(Gl->GetUniformLocation(prog, "tint"), 1, 1, 1);
  Gl->Uniform3f(Gl->GetUniformLocation(prog, "tint_add"), 0, 0, 0);
  Gl->Uniform1i(Gl->GetUniformLocation(prog, "picture"), 0);
  Gl->ActiveTexture(GL_TEXTURE0);
  Gl->BindTexture(GL_TEXTURE_2D, s.display.images->texture(*s.panel.hw()));
  Gl->BindSampler(0, s.sampler);
  Gl->BindVertexArray(s.vao);
  Gl->BindBuffer(GL_ARRAY_BUFFER, s.vertices);
  void *v = Gl->MapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  std::memcpy(v, s.mesh.data(), size_t(bytes));
  Gl->UnmapBuffer(GL_ARRAY_BUFFER);
  for (Int i = 0; i < Panels; i++) Gl->DrawElementsBaseVertex(GL_TRIANGLES, 54, GL_UNSIGNED_SHORT, nullptr, i * 20);
  Gl->BindVertexArray(0);
  Gl->Finish();
}

// Back to the engine's bindings after the hand-written loop: every render state, texture and
// binding issued anew.
void EngineStatesBack() { D.resetStates(); }

// GL calls of one frame of a side, per panel.
Dbl GlCallsPerPanel(PanelScene &s, void (*frame)(PanelScene &)) {
  GlCounter counter;
  frame(s);
  return Dbl(counter.total()) / Panels;
}

Dbl Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<Dbl, std::milli>(d).count(); }

void PanelImagesPaired(benchmark::State &state) {
  PanelScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  using Clock = std::chrono::steady_clock;
  // The first frames: the layer's buffer and the technique made (and the sampler the picture is
  // read through), the hand loop's storage.
  PanelImageFrame(s);
  GLint sampler = 0;
  Gl->ActiveTexture(GL_TEXTURE0);
  Gl->GetIntegerv(GL_SAMPLER_BINDING, &sampler);
  s.sampler = UInt(sampler);
  HandWrittenFrame(s);
  EngineStatesBack();
  PanelImageFrame(s);
  Dbl ours = 0, hand = 0;
  Long allocs = 0;
  Bool ours_first = false;
  for (auto _ : state) {
    ours_first = !ours_first;
    for (Int side = 0; side < 2; side++) {
      if ((side == 0) == ours_first) {
        const Long before = ThreadAllocCount();
        const Clock::time_point t0 = Clock::now();
        PanelImageFrame(s);
        ours += Milliseconds(Clock::now() - t0);
        allocs += ThreadAllocCount() - before;
      } else {
        const Clock::time_point t0 = Clock::now();
        HandWrittenFrame(s);
        hand += Milliseconds(Clock::now() - t0);
        state.PauseTiming();
        EngineStatesBack();
        state.ResumeTiming();
      }
    }
  }
  const Dbl n = Dbl(state.iterations());
  state.counters["ms_ours"] = ours / n;
  state.counters["ms_hand"] = hand / n;
  state.counters["ours_vs_hand_fps"] = ours > 0 ? hand / ours : 0;
  state.counters["allocs_per_draw"] = Dbl(allocs) / (n * Panels);
  state.counters["gl_calls_hand"] = GlCallsPerPanel(s, HandWrittenFrame);
  state.counters["covered_hand"] = XNBench::Covered(Renderer.mainColor);
  EngineStatesBack();
  state.counters["gl_calls"] = GlCallsPerPanel(s, PanelImageFrame);
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  state.SetItemsProcessed(state.iterations() * Panels);
}
BENCHMARK(PanelImagesPaired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1)->Repetitions(10);
}  // namespace
