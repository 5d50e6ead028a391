#pragma once
// The scene the GL benchmarks draw: an EGL surfaceless context started with GlStart (Mesa's
// llvmpipe without a GPU), a 4 x 4 RGBA8 target, a program drawing white, and one triangle in a
// vertex array that stays bound. create is false without a GL context.
#include <cstdlib>

#include "BenchGlContext.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlBuffer.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlStart.h"

namespace XNBench {
using namespace XN;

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
    if (!StartLlvmpipeContext(context)) return false;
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
    GlDev.framebuffers.clear();
    GlDev.samplers.clear();
    GlDeleteQueued();
    GlStop();
  }
};
}  // namespace XNBench
