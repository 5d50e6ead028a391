#pragma once
// The GL display the renderer benchmarks draw with: an EGL surfaceless context on Mesa's llvmpipe,
// the GL image and shader devices installed, the build's data folder (XN_DATA_DIR, defined for the
// benchmarks that read the shader files), the GL shader model, a back buffer of w x h, the main
// shader, the renderer's targets (shadow map request shadow_size) and D created on the GL render
// states, with a view over the whole back buffer from 0.1 to range (vertical field of view 1) and
// that render resolution. create is false when a step fails; the destructor undoes what was done,
// in reverse, and stops GL. One per process (the display and the renderer are globals).
//
// HandMeshes: the hand-written loops' copies of meshes (per mesh a vertex buffer of positions,
// 32-bit triangle indices, quads as two triangles, and a vertex array over them) and their one
// program: the engine's camera and projection registers in the uniform block "Transform" at
// binding 2 (TransformRegisters copies the current ones), the view-space depth passed on as
// viewZ to the given fragment stage.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "file/DataPath.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlBuffer.h"
#include "gl/GlProgram.h"
#include "gl/GlCalls.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlRenderStates.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlShaderDevice.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "mesh/MeshBase.h"
#include "shader/MainShader.h"
#include "string/Utf8.h"

namespace XNBench {
struct GlDisplayBench {
  XN::EglSurfacelessContext context;
  std::unique_ptr<XN::GlImageDevice> images;
  std::unique_ptr<XN::GlShaderDevice> shaders;
  XN::GlRenderStates states;
  XN::Bool displayCreated = false;

  XN::Bool create(XN::Int w, XN::Int h, XN::Flt range, XN::Int shadow_size) {
    using namespace XN;
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    if (!context.create()) return false;
    GlStart(context);
    images = std::make_unique<GlImageDevice>();
    shaders = std::make_unique<GlShaderDevice>(*images);
    ImageDeviceUse(images.get());
    ShaderDeviceUse(shaders.get());
    DataPathSet(FromUTF8(XN_DATA_DIR));
    D.shaderModel = SM_GL;
    D.w = D.h = 1;
    images->setBackBuffer(w, h, IMAGE_R8G8B8A8);
    MainShader.create();
    Renderer.shadowMapSize = shadow_size;
    if (!Renderer.rtCreate()) return false;
    D.device = &states;
    D.resetStates();
    displayCreated = true;
    if (!D.create()) return false;
    D.renderRes = {w, h};
    D.windowW = w, D.windowH = h;
    const Vec2 fov(1.0f, 1.0f);
    D.setView(RectI({0, 0}, {w, h}), 0.1f, range, &fov, FOV_Y);
    return true;
  }
  ~GlDisplayBench() {
    using namespace XN;
    if (!context.created()) return;
    Gl->Finish();
    if (displayCreated) {
      D.del();
      D.device = nullptr;
    }
    Renderer.rtDel();
    MainShader.del();
    ShaderDeviceUse(nullptr);
    ImageDeviceUse(nullptr);
    GlUploadStep(1LL << 40);
    GlFramebuffers.clear();
    GlSamplers.clear();
    GlDeleteQueued();
    shaders.reset();
    images.reset();
    GlStop();
  }
};

struct HandMeshes {
  XN::GlProgram program;
  std::vector<std::unique_ptr<XN::GlBuffer>> vertices, indices;
  std::vector<XN::UInt> vao;
  std::vector<XN::Int> indexCount;

  XN::Bool createProgram(const char *fragment) {
    using namespace XN;
    if (!program.create(
            "#version 330 core\nlayout(location = 0) in vec3 pos;\nlayout(std140) uniform Transform { vec4 cam[3]; vec4 proj[4]; };\n"
            "out float viewZ;\nvoid main() {\n  vec4 p = vec4(pos, 1.0);\n"
            "  vec4 v = vec4(dot(p, cam[0]), dot(p, cam[1]), dot(p, cam[2]), 1.0);\n  viewZ = v.z;\n"
            "  gl_Position = vec4(dot(v, proj[0]), dot(v, proj[1]), dot(v, proj[2]), dot(v, proj[3]));\n}\n",
            fragment))
      return false;
    Gl->UniformBlockBinding(program.glName(), Gl->GetUniformBlockIndex(program.glName(), "Transform"), 2);
    return true;
  }
  static void TransformRegisters(XN::Flt (&regs)[28]) {
    std::memcpy(regs, XN::MainShader.matrixCam->data, 48);
    std::memcpy(regs + 12, XN::MainShader.matrixProj->data, 64);
  }
  // The triangles of base moved by offset.
  void add(const XN::MeshBase &base, const XN::Vec &offset) {
    using namespace XN;
    std::vector<Vec> pos(base.position, base.position + base.vertexCount);
    for (Vec &v : pos) v += offset;
    std::vector<UInt> ind;
    for (Int t = 0; t < base.triCount; t++)
      for (Int i : {base.triVertices[t].x, base.triVertices[t].y, base.triVertices[t].z}) ind.push_back(UInt(i));
    for (Int q = 0; q < base.quadCount; q++) {
      const VecI4 &v = base.quadVertices[q];
      for (Int i : {v.x, v.y, v.z, v.x, v.z, v.w}) ind.push_back(UInt(i));
    }
    vertices.push_back(std::make_unique<GlBuffer>());
    indices.push_back(std::make_unique<GlBuffer>());
    vertices.back()->create(GPU_BUFFER_VERTEX, Long(pos.size() * sizeof(Vec)), pos.data());
    indices.back()->create(GPU_BUFFER_INDEX, Long(ind.size() * sizeof(UInt)), ind.data());
    indexCount.push_back(Int(ind.size()));
    vao.push_back(0);
    Gl->GenVertexArrays(1, &vao.back());
    Gl->BindVertexArray(vao.back());
    vertices.back()->bind();
    indices.back()->bind();
    Gl->EnableVertexAttribArray(0);
    Gl->VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec), nullptr);
    Gl->BindVertexArray(0);
  }
  // Every mesh with the program (the caller binds the target and the transform block).
  void draw() const {
    using namespace XN;
    Gl->UseProgram(program.glName());
    for (size_t m = 0; m < vao.size(); m++) {
      Gl->BindVertexArray(vao[m]);
      Gl->DrawElements(GL_TRIANGLES, indexCount[m], GL_UNSIGNED_INT, nullptr);
    }
    Gl->BindVertexArray(0);
  }
  void del() {
    for (XN::UInt &v : vao)
      if (v) XN::Gl->DeleteVertexArrays(1, &v);
    for (auto &b : vertices) b->del();
    for (auto &b : indices) b->del();
    vao.clear();
    vertices.clear();
    indices.clear();
    indexCount.clear();
    program.del();
  }
};
}  // namespace XNBench
