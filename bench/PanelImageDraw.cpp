// 1,000 panel images per frame at 640 x 360 on llvmpipe (PanelImage::draw, 20 vertices each,
// into the renderer's main colour with the main shader), next to a hand-written GL loop drawing
// the same 1,000 meshes (their vertices copied into one mapped stream buffer per frame) with one
// program (picture times a tint plus an added tint, alpha blended) and one static 54-index
// buffer, one draw per panel. One iteration is one frame,
// finished on the device. "allocs_per_draw" counts the engine's heap blocks taken per panel draw
// after the first frame (Alloc and operator new on the drawing thread). Compare with
// --benchmark_repetitions=12, without random interleaving: the hand-written loop leaves its own
// program, vertex array and texture bound behind the GL layer's caches, and engine frames run
// after it draw nothing ("covered" 0).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "GlDisplayBench.h"
#include "gl/GlBuffer.h"
#include "gl/GlCalls.h"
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
constexpr UShort PanelIndices[54] = {0,  1,  4,  1,  5,  4,  1,  2,  5,  2,  6,  5,  2,  3,  6,  3,  7,  6,
                                     10, 14, 16, 14, 17, 16, 14, 15, 17, 15, 18, 17, 15, 13, 18, 13, 19, 18,
                                     4,  8,  10, 8,  11, 10, 9,  7,  12, 7,  13, 12, 8,  9,  11, 9,  12, 11};

struct PanelScene {
  XNBench::GlDisplayBench display;
  PanelImage panel;
  std::vector<Rect> rects;
  // The hand-written loop's own program, buffers and target.
  GlProgram program;
  GlBuffer indices;
  UInt vertices = 0, vao = 0;
  ImageHw *target = nullptr;
  GlAttachments set;
  std::vector<Vtx2DTex> mesh;
  Bool ready = false;

  PanelScene() {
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
                        "out vec2 uv;\nvoid main() { uv = tex; gl_Position = vec4(pos * scale.xy, 0.0, 1.0); }\n",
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
    target = display.images->create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(FrameW, FrameH, 1), 1, 1);
    set.color[0] = display.images->attachment(*target);
    return target != nullptr;
  }
  ~PanelScene() {
    if (!display.context.created()) return;
    Gl->Finish();
    panel.del();
    program.del();
    indices.del();
    Gl->DeleteBuffers(1, &vertices);
    Gl->DeleteVertexArrays(1, &vao);
    if (target) display.images->release(target);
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

void PanelImageDraws(benchmark::State &state) {
  PanelScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  // The hand-written loop may have left its own framebuffer bound: bind the main colour anew.
  D.resetStates();
  Renderer.set(nullptr, nullptr, nullptr, nullptr, nullptr, false);
  PanelImageFrame(s);  // the first frame: the layer's buffer and the technique made
  const Long before = ThreadAllocCount();
  for (auto _ : state) PanelImageFrame(s);
  state.counters["allocs_per_draw"] = Dbl(ThreadAllocCount() - before) / (Dbl(state.iterations()) * Panels);
  state.counters["covered"] = XNBench::Covered(Renderer.mainColor);
  state.SetItemsProcessed(state.iterations() * Panels);
}
BENCHMARK(PanelImageDraws)->Unit(benchmark::kMillisecond)->UseRealTime();

void HandWrittenPanels(benchmark::State &state) {
  PanelScene &s = Scene();
  if (!s.ready) return state.SkipWithError("no GL context or display");
  const GLuint prog = s.program.glName();
  const Long bytes = Long(s.mesh.size() * sizeof(Vtx2DTex));
  for (auto _ : state) {
    Gl->BindFramebuffer(GL_FRAMEBUFFER, GlFramebuffers.get(s.set));
    Gl->Viewport(0, 0, FrameW, FrameH);
    for (GLenum cap : {GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST}) Gl->Disable(cap);
    Gl->Enable(GL_BLEND);
    Gl->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->ClearColor(0, 0, 0, 0);
    Gl->Clear(GL_COLOR_BUFFER_BIT);
    Gl->UseProgram(prog);
    Gl->Uniform3f(Gl->GetUniformLocation(prog, "scale"), 1 / D.w, 1 / D.h, 0);
    Gl->Uniform3f(Gl->GetUniformLocation(prog, "tint"), 1, 1, 1);
    Gl->Uniform3f(Gl->GetUniformLocation(prog, "tint_add"), 0, 0, 0);
    Gl->Uniform1i(Gl->GetUniformLocation(prog, "picture"), 0);
    Gl->ActiveTexture(GL_TEXTURE0);
    Gl->BindTexture(GL_TEXTURE_2D, s.display.images->texture(*s.panel.hw()));
    Gl->BindSampler(0, 0);
    Gl->BindVertexArray(s.vao);
    Gl->BindBuffer(GL_ARRAY_BUFFER, s.vertices);
    void *v = Gl->MapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    std::memcpy(v, s.mesh.data(), size_t(bytes));
    Gl->UnmapBuffer(GL_ARRAY_BUFFER);
    for (Int i = 0; i < Panels; i++) Gl->DrawElementsBaseVertex(GL_TRIANGLES, 54, GL_UNSIGNED_SHORT, nullptr, i * 20);
    Gl->BindVertexArray(0);
    Gl->Finish();
  }
  D.resetStates();
  state.SetItemsProcessed(state.iterations() * Panels);
}
BENCHMARK(HandWrittenPanels)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
