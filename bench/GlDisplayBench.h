#pragma once
// The GL display the renderer benchmarks draw with: an EGL surfaceless context on Mesa's llvmpipe,
// the GL image and shader devices installed, the build's data folder (BenchPaths.h) as the data
// path, the GL shader model, a back buffer of w x h, the main shader, the renderer's targets
// (shadow map request shadow_size) and D created on the GL render states, with a view over the
// whole back buffer from 0.1 to range (vertical field of view 1) and that render resolution. create
// is false when a step fails; the destructor undoes what was done, in reverse, and stops GL. One
// per process (the display and the renderer are globals).
//
// Covered, MeanRed, MeanRedOfHand: what a frame covers and its mean red, to check that two sides
// draw alike.
//
// HandMeshes: the hand-written loops' copies of meshes (per mesh a vertex buffer of positions,
// 32-bit triangle indices, quads as two triangles, and a vertex array over them), or vertex
// arrays over a render mesh's own buffers (addRender), each drawn moved by its offset, and their
// one program: the engine's camera and projection registers in the uniform block "Transform" at
// binding 2 (TransformRegisters copies the current ones), the view-space position passed on as
// viewPos and its depth as viewZ to the given fragment stage.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/DataPath.h"
#include "BenchGlContext.h"
#include "BenchPaths.h"
#include "gl/EglSurfacelessContext.h"
#include "gl/GlBuffer.h"
#include "gl/GlDevice.h"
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
#include "image/Image.h"
#include "gl/GlGpuBuffer.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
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
    if (!StartLlvmpipeContext(context)) return false;
    images = std::make_unique<GlImageDevice>();
    shaders = std::make_unique<GlShaderDevice>(*images);
    ImageDeviceUse(images.get());
    ShaderDeviceUse(shaders.get());
    DataPathSet(FromUTF8(XNBench::BenchDataDir()));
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
    GlDev.framebuffers.clear();
    GlDev.samplers.clear();
    GlDeleteQueued();
    shaders.reset();
    images.reset();
    GlStop();
  }
};

// Binds the renderer's current targets again after a hand-written loop bound its own
// framebuffer: the renderer skips binding targets it takes for bound already.
inline void RebindRendererTargets(XN::GlImageDevice &images) {
  XN::ImageHw *const color[4] = {XN::Renderer.curHw[0], XN::Renderer.curHw[1], XN::Renderer.curHw[2], XN::Renderer.curHw[3]};
  images.setTargets(color, XN::Renderer.curHw[4]);
}

// The mean red (0 to 255) of image; -1 when it cannot be read.
inline XN::Dbl MeanRed(const XN::Image &image) {
  XN::Image read;
  if (!read.capture(image) || !read.lockRead()) return -1;
  XN::Dbl sum = 0;
  for (XN::Int y = 0; y < read.size().y; y++)
    for (XN::Int x = 0; x < read.size().x; x++) sum += read.color(x, y).r;
  read.unlockRead();
  return sum / (XN::Dbl(read.size().x) * read.size().y);
}

// The mean red of a hand-written loop's w x h colour target (the first of set), read through a
// copy; -1 when no copy could be made. The display's state cache is reset and the renderer's
// targets bound again afterwards.
inline XN::Dbl MeanRedOfHand(XN::GlImageDevice &images, const XN::GlAttachments &set, XN::Int w, XN::Int h) {
  using namespace XN;
  Image target;
  Dbl mean = -1;
  if (target.createEx(w, h, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1, 1, 0)) {
    GlAttachments one{};
    one.color[0] = images.attachment(*target.hw());
    GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, GlDev.framebuffers.get(set));
    GlDev.framebuffers.bind(GL_DRAW_FRAMEBUFFER, GlDev.framebuffers.get(one));
    Gl->BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    mean = MeanRed(target);
  }
  D.resetStates();
  RebindRendererTargets(images);
  return mean;
}

// Pixels of image whose red is not 0 (the hand-written loops clear to transparent black); -1
// when image cannot be read.
inline XN::Dbl Covered(const XN::Image &image) {
  XN::Image read;
  if (!read.capture(image) || !read.lockRead()) return -1;
  XN::Int n = 0;
  for (XN::Int y = 0; y < read.size().y; y++)
    for (XN::Int x = 0; x < read.size().x; x++) n += read.color(x, y).r != 0;
  read.unlockRead();
  return n;
}

struct HandMeshes {
  XN::GlProgram program;
  std::vector<std::unique_ptr<XN::GlBuffer>> vertices, indices;
  std::vector<XN::UInt> vao;
  std::vector<XN::Int> indexCount;
  std::vector<XN::UInt> indexType;
  std::vector<XN::Vec> offsets;

  XN::Bool createProgram(const char *fragment) {
    using namespace XN;
    if (!program.create(
            "#version 330 core\nlayout(location = 0) in vec3 pos;\nlayout(std140) uniform Transform { vec4 cam[3]; vec4 proj[4]; };\n"
            "uniform vec3 offset;\nout float viewZ;\nout vec3 viewPos;\nvoid main() {\n  vec4 p = vec4(pos + offset, 1.0);\n"
            "  vec4 v = vec4(dot(p, cam[0]), dot(p, cam[1]), dot(p, cam[2]), 1.0);\n  viewZ = v.z;\n  viewPos = v.xyz;\n"
            "  gl_Position = vec4(dot(v, proj[0]), dot(v, proj[1]), dot(v, proj[2]), dot(v, proj[3]));\n}\n",
            fragment))
      return false;
    Gl->UniformBlockBinding(program.glName(), Gl->GetUniformBlockIndex(program.glName(), "Transform"), 2);
    return true;
  }
  // A hand-written frame's start: the framebuffer of set bound with a w x h viewport, culling,
  // blending, scissor and stencil off, every colour channel and depth written (depth test less or
  // equal), both cleared (colour to transparent black).
  static void BeginFrame(const XN::GlAttachments &set, XN::Int w, XN::Int h) {
    using namespace XN;
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
    Gl->Viewport(0, 0, w, h);
    for (GLenum cap : {GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST, GL_STENCIL_TEST}) Gl->Disable(cap);
    Gl->ColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl->DepthMask(GL_TRUE);
    Gl->DepthFunc(GL_LEQUAL);
    Gl->Enable(GL_DEPTH_TEST);
    Gl->ClearColor(0, 0, 0, 0);
    Gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
    indexType.push_back(GL_UNSIGNED_INT);
    offsets.push_back(Vec(0, 0, 0));  // already moved
    beginArray();
    vertices.back()->bind();
    indices.back()->bind();
    endArray(sizeof(Vec), 0);
  }
  // A vertex array over render's own vertex and index buffers (positions as three floats),
  // drawn moved by offset; render keeps the buffers.
  void addRender(const XN::MeshRender &render, const XN::Vec &offset) {
    using namespace XN;
    indexCount.push_back(render.indexBuffer.indNum);
    indexType.push_back(render.is16() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT);
    offsets.push_back(offset);
    beginArray();
    GlGpuBufferBind(*render.vertexBuffer.buffer, GL_ARRAY_BUFFER);
    GlGpuBufferBind(*render.indexBuffer.buffer, GL_ELEMENT_ARRAY_BUFFER);
    endArray(render.vtxSize(), render.vtxOfs(VERTEX_POSITION));
  }
  // Every mesh with the program (the caller binds the target and the transform block).
  void draw() const {
    using namespace XN;
    Gl->UseProgram(program.glName());
    const Int at = Gl->GetUniformLocation(program.glName(), "offset");
    for (size_t m = 0; m < vao.size(); m++) {
      Gl->Uniform3f(at, offsets[m].x, offsets[m].y, offsets[m].z);
      Gl->BindVertexArray(vao[m]);
      Gl->DrawElements(GL_TRIANGLES, indexCount[m], indexType[m], nullptr);
    }
    Gl->BindVertexArray(0);
  }
  void beginArray() {
    vao.push_back(0);
    XN::Gl->GenVertexArrays(1, &vao.back());
    XN::Gl->BindVertexArray(vao.back());
  }
  void endArray(XN::Int stride, XN::Int position) {
    XN::Gl->EnableVertexAttribArray(0);
    XN::Gl->VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void *>(std::uintptr_t(position)));
    XN::Gl->BindVertexArray(0);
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
    indexType.clear();
    offsets.clear();
    program.del();
  }
};
}  // namespace XNBench
