#pragma once
// Immediate drawing on the memory device for tests: while any recorder lives, MemoryGl is the GL
// table, D is created (so the real VtxInd layer runs, InitVtxInd included), every vertex type's
// default technique is one test technique that uploads "Color[0]", and a shader device takes the
// uploads (the device installed before comes back at the end, and a "Color[0]" parameter it had to
// make is removed). The newest recorder alive decodes each draw the memory device records as it happens:
// - batches: one text per draw, "<primitive> <vertices> <r,g,b,a of Color[0]>" (the colour only
//   for types without vertex colours), primitive one of lines, linestrip, tris, strip, quads (quads drawn through the quad list count 4 vertices
//   each, in the order written);
// - drawn / drawn3D: the 2-D / 3-D positions of the vertices, colors the colours of the coloured
//   types, texCoords the texture coordinates of the textured ones;
// - lines, tris, quads (3-D) and lines2D, tris2D, quads2D: the points of each primitive of
//   line lists and strips, triangle lists and quads; squares the centres of the 2-D quads.
// Indexed draws through other lists (frames, rings) give their vertices in index order as tris.
#include <algorithm>
#include <string>
#include <vector>

#include "gl/GlGpuBuffer.h"
#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "shader/ShaderTech.h"

namespace XNTest {
class RecordingVtxInd {
 public:
  RecordingVtxInd() {
    if (!Shared()) new Session;  // it makes itself the shared one
    Shared()->recorders.push_back(this);
  }
  ~RecordingVtxInd() {
    auto &r = Shared()->recorders;
    r.erase(std::find(r.begin(), r.end(), this));
    if (r.empty()) {
      delete Shared();
      Shared() = nullptr;
    }
  }
  RecordingVtxInd(const RecordingVtxInd &) = delete;
  RecordingVtxInd &operator=(const RecordingVtxInd &) = delete;

  XN::MemoryGl &gl() { return Shared()->gl; }
  // The technique every vertex type draws with.
  XN::ShaderTech &tech() { return Shared()->tech; }

  static std::string Text(const XN::Color &c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
  }

  std::vector<std::string> batches;
  std::vector<XN::Vec2> drawn;
  std::vector<XN::Vec> drawn3D;
  std::vector<XN::Color> colors;
  std::vector<XN::Vec2> texCoords;
  std::vector<std::vector<XN::Vec>> lines, tris, quads;
  std::vector<std::vector<XN::Vec2>> lines2D, tris2D, quads2D;
  std::vector<XN::Vec2> squares;  // the centres of the 2-D quads

 private:
  struct Session : XN::ShaderDevice {
    Session() {
      Shared() = this;  // before D.create asks for the techniques
      ownColor = !XN::ShaderParams.find(XN::Str8("Color[0]"));
      color = XN::ShaderParams.get(XN::Str8("Color[0]"));
      if (!color->cpuSize) color->define(16, 16, 0);
      tech.vsParams.setNum(1);
      tech.vsParams[0] = XN::ShaderParamBinding{0, 1, &tech.vsParams[0].count, color->data, color->changed, color};
      XN::VtxIndTechFinder = [](XN::CChar8 *) { return &Shared()->tech; };
      previous = XN::ShaderDeviceInstalled() ? &XN::ShaderDev() : nullptr;
      XN::ShaderDeviceUse(this);
      gl.watchDraws(Watch, this);
      XN::D.create();
    }
    ~Session() override {
      XN::D.del();
      XN::GlUploadStep(1LL << 40);
      XN::GlDeleteQueued();
      XN::VtxIndTechFinder = nullptr;
      XN::ShaderDeviceUse(previous);
      // A "Color[0]" of its own left in the map would hide the element view of a shader's
      // "Color" array loaded later.
      if (ownColor) XN::ShaderParams.removeKey(XN::Str8("Color[0]"));
    }
    XN::Bool ownsThread() const override { return true; }
    XN::UInt program(XN::CChar8 *, XN::CChar8 *, const XN::ProgramSampler *, XN::Int, XN::Str8 &) override { return 1; }
    void programDel(XN::UInt) override {}
    void programUse(XN::UInt) override {}
    void registers(XN::SHADER_STAGE, XN::Int, XN::CPtr, XN::Int) override {}
    // Each technique begin precedes its draw: the colour it uploaded.
    void registersApply() override {
      const float *c = reinterpret_cast<const float *>(color->data);
      drawColor = XN::Color(XN::Byte(c[0] * 255 + 0.5f), XN::Byte(c[1] * 255 + 0.5f), XN::Byte(c[2] * 255 + 0.5f), XN::Byte(c[3] * 255 + 0.5f));
    }
    void texture(XN::Int, XN::ImageHw *) override {}
    void sampler(XN::Int, const XN::StageSampler &) override {}
    static void Watch(const XN::MemoryDraw &d, XN::Ptr user) {
      auto *session = static_cast<Session *>(user);
      session->recorders.back()->record(d, session->drawColor);
    }

    XN::MemoryGl gl;
    XN::ShaderTech tech;
    XN::ShaderParam *color = nullptr;
    XN::Bool ownColor = false;  // "Color[0]" was made here
    XN::Color drawColor{0, 0, 0, 0};
    std::vector<RecordingVtxInd *> recorders;
    XN::ShaderDevice *previous = nullptr;  // the device installed before, put back at the end
  };
  static Session *&Shared() {
    static Session *session = nullptr;
    return session;
  }

  void record(const XN::MemoryDraw &d, const XN::Color &draw_color) {
    XN::Bool quad = d.elementBuffer && XN::QuadIndexes.buffer && d.elementBuffer == XN::GlGpuBufferName(*XN::QuadIndexes.buffer);
    std::vector<XN::Int> order;
    for (XN::Int i = 0; i + (quad ? 5 : 0) < d.vertices; i += quad ? 6 : 1) {
      if (quad)
        order.insert(order.end(), {i, i + 1, i + 5, i + 2});
      else
        order.push_back(i);
    }
    XN::Bool flat = d.sizes[0] == 2;
    std::vector<XN::Vec> points;
    for (XN::Int k : order) {
      const XN::Vec4 &p = d.value(k, 0);
      points.push_back(XN::Vec(p.x, p.y, p.z));
      if (flat)
        drawn.push_back(XN::Vec2(p.x, p.y));
      else
        drawn3D.push_back(XN::Vec(p.x, p.y, p.z));
      if (d.sizes[12]) {
        const XN::Vec4 &c = d.value(k, 12);
        colors.push_back(XN::Color(XN::Byte(c.x * 255 + 0.5f), XN::Byte(c.y * 255 + 0.5f), XN::Byte(c.z * 255 + 0.5f), XN::Byte(c.w * 255 + 0.5f)));
      }
      if (d.sizes[5]) texCoords.push_back(XN::Vec2(d.value(k, 5).x, d.value(k, 5).y));
    }
    std::string kind = quad ? "quads" : d.mode == 0x0001 ? "lines" : d.mode == 0x0003 ? "linestrip" : d.mode == 0x0005 ? "strip" : "tris";
    batches.push_back(kind + " " + std::to_string(order.size()) + (d.sizes[12] ? "" : " " + Text(draw_color)));
    XN::Int step = quad ? 4 : kind == "tris" ? 3 : 2;
    for (size_t i = 0; i + step <= points.size(); i += kind == "linestrip" ? 1 : step) {
      if (kind == "strip") break;
      std::vector<XN::Vec> prim(points.begin() + i, points.begin() + i + step);
      std::vector<XN::Vec2> prim2D;
      for (const XN::Vec &p : prim) prim2D.push_back(XN::Vec2(p.x, p.y));
      auto &list3D = step == 4 ? quads : step == 3 ? tris : lines;
      auto &list2D = step == 4 ? quads2D : step == 3 ? tris2D : lines2D;
      if (flat && step == 4) squares.push_back((prim2D[0] + prim2D[1] + prim2D[2] + prim2D[3]) * 0.25f);
      if (flat)
        list2D.push_back(prim2D);
      else
        list3D.push_back(prim);
    }
  }

};
}  // namespace XNTest
