#pragma once
// The screen-effect pass tests' fixture on llvmpipe: a 128 x 128 main colour, the client size and
// the render resolution the target's, a view of 1 radian over the whole target from a camera at
// the origin looking along +z (near 0.1, range 50). source makes a pooled target of the main
// colour's size filled with a colour; paint fills a rectangle (screen units: clip coordinates)
// of a target; at reads a pixel of a read-back (y = 0 the top row); poolUsers counts the pool's
// references. The shader images the passes leave bound are unbound at the end.
#include <memory>
#include <vector>

#include "geometry/Rect.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ImageRTPtr.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "image/ImageRT.h"
#include "shader/MainShader.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

namespace XNTest {
class EffectPassGl : public RendererGlDisplay {
 protected:
  static constexpr XN::Int S = 128;
  EffectPassGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = FrameView(S, S);
    view(XN::RectI({0, 0}, {S, S}));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      for (XN::ShaderImage *image : {XN::MainShader.col, XN::MainShader.col1, XN::MainShader.col2, XN::MainShader.lum, XN::MainShader.nrm,
                                     XN::MainShader.pos})
        if (image) image->image = nullptr;
      view_.reset();
    }
    RendererGlDisplay::TearDown();
  }
  // The view over rect (pixels) seen from the camera at the origin looking along +z.
  static void view(const XN::RectI &rect) {
    const XN::Vec2 fov(1.0f, 1.0f);
    XN::D.setView(rect, 0.1f, 50, &fov, XN::FOV_Y);
    XN::Camera cam;
    cam.setFromAt(XN::Vec(0, 0, 0), XN::Vec(0, 0, 1)).set();
  }
  static XN::ImageRTPtr source(const XN::Vec4 &fill, XN::Int rt_type = XN::RT_RGB) {
    XN::ImageRTPtr t;
    t.get(S, S, rt_type, 1);
    t->clearHw(fill, true);
    return t;
  }
  static void paint(XN::Image &target, const XN::Rect &rect, const XN::Vec4 &colour) {
    XN::Renderer.set(&target, nullptr, nullptr, nullptr, nullptr, false);
    XN::D.alpha(XN::ALPHA_NONE);
    XN::ShaderDrawColor(colour, &rect);
  }
  static XN::Color at(const std::vector<XN::Color> &pixels, XN::Int x, XN::Int y) { return pixels[size_t(y) * S + x]; }
  static XN::Int poolUsers() {
    XN::Int users = 0;
    for (XN::Int i = 0; i < XN::Renderer.rtPool().elms(); i++) users += XN::Renderer.rtPool()[i].users;
    return users;
  }
  // The pool's entry of that size and image type (any type for -1); null when there is none.
  static XN::ImageRT *pooled(XN::Int w, XN::Int h, XN::Int type = -1) {
    for (XN::Int i = 0; i < XN::Renderer.rtPool().elms(); i++) {
      XN::ImageRT &t = XN::Renderer.rtPool()[i];
      if (t.size().x == w && t.size().y == h && (type < 0 || t.type() == type)) return &t;
    }
    return nullptr;
  }
  // The pixels of a render target of any size, row by row from the top; empty when unreadable.
  static std::vector<XN::Color> readBack(const XN::Image &target) {
    XN::Image read;
    std::vector<XN::Color> pixels;
    if (!read.capture(target) || !read.lockRead()) return pixels;
    for (XN::Int y = 0; y < read.size().y; y++)
      for (XN::Int x = 0; x < read.size().x; x++) pixels.push_back(read.color(x, y));
    read.unlockRead();
    return pixels;
  }

  std::unique_ptr<SavedView> view_;
};
}  // namespace XNTest
