// A draw loop through the GL layer (the function table, the sampler and framebuffer caches)
// against the same loop of direct GL calls (libOpenGL's exported functions), side by side on
// an EGL surfaceless context (Mesa's llvmpipe without a GPU). Each iteration binds the target
// framebuffer, a sampler, the program and the vertex array, then draws one small triangle
// into a 4 x 4 target. Without a context both report an error. The machine's load moves both
// figures: compare them with --benchmark_repetitions=12 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlBuffer.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlStart.h"

using namespace XN;

namespace {
struct Scene {
  EglSurfacelessContext context;
  GlImageDevice device;
  ImageHw *target = nullptr;
  GlProgram program;
  GlBuffer vertices;
  UInt vao = 0;
  GlAttachments set;
  GlSamplerDesc sampler;

  Bool create() {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    if (!context.create()) return false;
    GlStart(context);
    target = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(4, 4, 1), 1, 1);
    set.color[0] = device.attachment(*target);
    const float triangle[3][2] = {{-1, -1}, {-1, 1}, {1, 1}};
    if (!program.create("#version 330 core\nlayout(location = 0) in vec2 pos;\nvoid main() { gl_Position = vec4(pos, 0, 1); }\n",
                        "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n"))
      return false;
    vertices.create(GPU_BUFFER_VERTEX, sizeof(triangle), triangle);
    Gl->GenVertexArrays(1, &vao);
    Gl->BindVertexArray(vao);
    vertices.bind();
    Gl->EnableVertexAttribArray(0);
    Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    Gl->Viewport(0, 0, 4, 4);
    return true;
  }
  ~Scene() {
    if (!context.created()) return;
    Gl->Finish();
    Gl->DeleteVertexArrays(1, &vao);
    program.del();
    vertices.del();
    device.release(target);
    GlFramebuffers.clear();
    GlSamplers.clear();
    GlDeleteQueued();
    GlStop();
  }
};

void GlLayerDraws(benchmark::State &state) {
  Scene scene;
  if (!scene.create()) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    Gl->BindFramebuffer(GL_FRAMEBUFFER, GlFramebuffers.get(scene.set));
    Gl->BindSampler(0, GlSamplers.get(scene.sampler));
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
  UInt framebuffer = GlFramebuffers.get(scene.set), sampler = GlSamplers.get(scene.sampler);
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
