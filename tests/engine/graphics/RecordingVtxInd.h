#pragma once
// A recording immediate-mode device for tests: it installs itself while it lives, keeps the
// calls it receives as text, and when the queued vertices are drawn (at end, at a change of
// layout, or when addVtx needs room) keeps those written into the room addVtx gave: 2-D
// positions in drawn, 3-D ones in drawn3D, the colours of the coloured layouts in colors and the
// texture coordinates of the textured one in texCoords. An
// indexed draw records the queued vertices in the order of the shared indices; clear drops them.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XNTest {
class RecordingVtxInd : public XN::VtxIndDevice {
 public:
  // capacity: the vertices the buffer holds; addVtx of more gives null.
  explicit RecordingVtxInd(XN::Int capacity = 16) : capacity(capacity), buffer(size_t(capacity) * 16) { XN::VtxInd::use(this); }
  ~RecordingVtxInd() override { XN::VtxInd::use(nullptr); }

  void setType(XN::Int new_type, XN::UInt flags) override {
    calls.push_back("setType " + std::to_string(new_type) + " " + std::to_string(flags));
    flush();
    type = new_type;
  }
  XN::Ptr addVtx(XN::Int num) override {
    calls.push_back("addVtx " + std::to_string(num));
    if (num > capacity) return nullptr;
    if (used + num > capacity) flush();
    XN::Byte *room = buffer.data() + size_t(used) * Stride();
    used += num;
    return room;
  }
  void color(const XN::Color &c) override { calls.push_back("color " + Text(c)); }
  void image(const XN::Image *i) override {
    calls.push_back("image");
    image_ = i;
  }
  void shader(XN::ShaderTech *t) override {
    calls.push_back("shader");
    tech = t;
  }
  void line3DColor(const XN::Color &c, const XN::Vec &a, const XN::Vec &b) override {
    calls.push_back("line3DColor " + Text(c));
    lines.push_back({a, b});
  }
  void line3D(const XN::Vec &a, const XN::Vec &b) override {
    calls.push_back("line3D");
    lines.push_back({a, b});
  }
  void quad3D(const XN::Vec &a, const XN::Vec &b, const XN::Vec &c, const XN::Vec &d) override {
    calls.push_back("quad3D");
    quads.push_back({a, b, c, d});
  }
  void tri3D(const XN::Vec &a, const XN::Vec &b, const XN::Vec &c) override {
    calls.push_back("tri3D");
    tris.push_back({a, b, c});
  }
  void line2D(const XN::Vec2 &a, const XN::Vec2 &b) override {
    calls.push_back("line2D");
    lines2D.push_back({a, b});
  }
  void square2D(const XN::Vec2 &pos, XN::Flt r) override {
    calls.push_back("square2D " + std::to_string(r));
    squares.push_back(pos);
  }
  void tri2D(const XN::Vec2 &a, const XN::Vec2 &b, const XN::Vec2 &c) override {
    calls.push_back("tri2D");
    tris2D.push_back({a, b, c});
  }
  void quad2D(const XN::Vec2 &a, const XN::Vec2 &b, const XN::Vec2 &c, const XN::Vec2 &d) override {
    calls.push_back("quad2D");
    quads2D.push_back({a, b, c, d});
  }
  void flushIndexed(XN::VtxIndices buffer, XN::Int indices) override {
    calls.push_back("flushIndexed " + std::to_string(buffer) + " " + std::to_string(indices));
    for (XN::Int i = 0; i < indices; i++)
      if (XN::VtxFrameIndices[i] < used) record(XN::VtxFrameIndices[i]);
  }
  void end() override {
    calls.push_back("end");
    flush();
  }
  void clear() override {
    calls.push_back("clear");
    used = 0;
  }

  static std::string Text(const XN::Color &c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
  }

  std::vector<std::string> calls;
  std::vector<XN::Vec2> drawn;    // the 2-D vertex positions drawn so far, in order
  std::vector<XN::Vec> drawn3D;   // the 3-D vertex positions drawn so far, in order
  std::vector<XN::Color> colors;  // the colours of the coloured vertices drawn so far, in order
  std::vector<std::vector<XN::Vec>> lines;  // the end points of line3DColor and line3D, in order
  std::vector<std::vector<XN::Vec>> quads;  // the corners of quad3D, in order
  std::vector<std::vector<XN::Vec>> tris;   // the corners of tri3D, in order
  std::vector<std::vector<XN::Vec2>> lines2D, tris2D, quads2D;  // the points of line2D, tri2D and quad2D
  std::vector<XN::Vec2> squares;  // the centres of square2D, in order
  std::vector<XN::Vec2> texCoords;  // the texture coordinates of the textured vertices drawn so far
  const XN::Image *image_ = nullptr;  // the last image and technique given
  XN::ShaderTech *tech = nullptr;

 private:
  size_t Stride() const {
    switch (type) {
      case XN::VTX_2D_COLOR: return sizeof(XN::Vtx2DColor);
      case XN::VTX_2D_TEX: return sizeof(XN::Vtx2DTex);
      case XN::VTX_3D_FLAT: return sizeof(XN::Vec);
      case XN::VTX_3D_COLOR: return sizeof(XN::Vtx3DColor);
      default: return sizeof(XN::Vec2);
    }
  }
  template <typename T> T Read(XN::Int i) const {
    T v;
    std::memcpy(&v, buffer.data() + size_t(i) * Stride(), sizeof(T));
    return v;
  }
  void record(XN::Int i) {
    switch (type) {
      case XN::VTX_2D_COLOR: {
        auto v = Read<XN::Vtx2DColor>(i);
        drawn.push_back(v.pos);
        colors.push_back(v.color);
        break;
      }
      case XN::VTX_2D_TEX: {
        auto v = Read<XN::Vtx2DTex>(i);
        drawn.push_back(v.pos);
        texCoords.push_back(v.tex);
        break;
      }
      case XN::VTX_3D_FLAT: drawn3D.push_back(Read<XN::Vec>(i)); break;
      case XN::VTX_3D_COLOR: {
        auto v = Read<XN::Vtx3DColor>(i);
        drawn3D.push_back(v.pos);
        colors.push_back(v.color);
        break;
      }
      default: drawn.push_back(Read<XN::Vec2>(i));
    }
  }
  void flush() {
    for (XN::Int i = 0; i < used; i++) record(i);
    used = 0;
  }

  XN::Int capacity, type = XN::VTX_2D_FLAT;
  std::vector<XN::Byte> buffer;
  XN::Int used = 0;
};
}  // namespace XNTest
