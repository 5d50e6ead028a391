#pragma once
// A test fixture with a GL context current: an EGL surfaceless context on Mesa's llvmpipe
// (the test registration sets EGL_PLATFORM=surfaceless, LIBGL_ALWAYS_SOFTWARE=1 and
// GALLIUM_DRIVER=llvmpipe), the one the process keeps for its GL tests with the state of a fresh
// context (support/KeptGlContext.h), started with GlStart; it shares the objects of the process's
// shared context (support/SharedGlPrograms.h) when there is one. Every GL error the debug output
// reports fails the test. Without any context the test is skipped with the reason. Helpers make
// programs and draw quads through the GL layer.
#include <gtest/gtest.h>

#include <vector>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlBuffer.h"
#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlProgram.h"
#include "gl/GlSamplerCache.h"
#include "gl/GlStart.h"
#include "gl/GlUploads.h"
#include "support/KeptGlContext.h"

namespace XNTest {
class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KeptGlContextTake()) GTEST_SKIP() << "no GL context can be created: " << context_.error();
    XN::GlStart(context_);
    hook_ = XN::GlErrorHookSet(GlErrorFails);
  }
  void TearDown() override {
    if (!context_.created()) return;
    if (vao_) XN::Gl->DeleteVertexArrays(1, &vao_);
    XN::GlUploadStep(1LL << 40);
    XN::GlDev.framebuffers.clear();
    XN::GlDev.samplers.clear();
    XN::GlDeleteQueued();
    XN::GlErrorHookSet(hook_);
    XN::GlStop();
    context_.release();
  }
  static void GlErrorFails(XN::CChar8 *message) { ADD_FAILURE() << "GL error: " << message; }

  // A program of the vertex shader below and pixel, failing the test when it does not build.
  // The vertex shader takes vec2 positions (location 0, clip space) and vec2 texture
  // coordinates (location 1, passed as "uv").
  void program(XN::GlProgram &p, XN::CChar8 *pixel) {
    static constexpr XN::CChar8 vertex[] =
        "#version 330 core\n"
        "layout(location = 0) in vec2 pos;\n"
        "layout(location = 1) in vec2 tex;\n"
        "out vec2 uv;\n"
        "void main() { gl_Position = vec4(pos, 0.0, 1.0); uv = tex; }\n";
    ASSERT_TRUE(p.create(vertex, pixel)) << p.log();
  }
  // Draws triangles of (x, y, u, v) vertices from buffer with the program in use.
  void drawTriangles(XN::GlBuffer &buffer, XN::Int vertices) {
    if (!vao_) XN::Gl->GenVertexArrays(1, &vao_);
    XN::Gl->BindVertexArray(vao_);
    buffer.bind();
    XN::Gl->EnableVertexAttribArray(0);
    XN::Gl->EnableVertexAttribArray(1);
    XN::Gl->VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void *>(0));
    XN::Gl->VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void *>(8));
    XN::Gl->DrawArrays(GL_TRIANGLES, 0, vertices);
  }
  // A w x h RGBA8 render target of device, bound for drawing with its viewport and cleared to
  // zero (the caller releases it); null when it cannot be made.
  static XN::ImageHw *drawTarget(XN::GlImageDevice &device, XN::Int w, XN::Int h) {
    XN::ImageHw *target = device.create(XN::IMAGE_RT, XN::IMAGE_R8G8B8A8, XN::VecI(w, h, 1), 1, 1);
    if (!target) return nullptr;
    XN::GlAttachments set;
    set.color[0] = device.attachment(*target);
    XN::GlDev.framebuffers.bind(GL_FRAMEBUFFER, XN::GlDev.framebuffers.get(set));
    XN::Gl->Viewport(0, 0, w, h);
    XN::Gl->ClearColor(0, 0, 0, 0);
    XN::Gl->Clear(GL_COLOR_BUFFER_BIT);
    return target;
  }
  // Reads w x h RGBA8 pixels (top row first) of the bound read framebuffer.
  static std::vector<XN::Byte> readPixels(XN::Int w, XN::Int h) {
    std::vector<XN::Byte> pixels(size_t(w) * h * 4);
    XN::Gl->ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  XN::EglSurfacelessContext &context_ = KeptGlContext();
  XN::GlErrorHook hook_ = nullptr;
  XN::UInt vao_ = 0;
};

// The vertices of a quad over the whole target, (0, 0) texture coordinates at the top-left.
inline constexpr float FullQuad[6][4] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1},
                                         {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}};
}  // namespace XNTest
