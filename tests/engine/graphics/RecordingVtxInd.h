#pragma once
// A recording immediate-mode device for tests: it installs itself while it lives, keeps the
// calls it receives as text, and on end keeps the 2-D vertices that were written into the room
// addVtx gave.
#include <string>
#include <vector>

#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XNTest {
class RecordingVtxInd : public XN::VtxIndDevice {
 public:
  // capacity: the vertices the buffer holds; addVtx of more gives null.
  explicit RecordingVtxInd(XN::Int capacity = 16) : buffer(size_t(capacity)) { XN::VtxInd::use(this); }
  ~RecordingVtxInd() override { XN::VtxInd::use(nullptr); }

  void setType(XN::Int type, XN::UInt flags) override {
    calls.push_back("setType " + std::to_string(type) + " " + std::to_string(flags));
  }
  XN::Ptr addVtx(XN::Int num) override {
    calls.push_back("addVtx " + std::to_string(num));
    if (num > XN::Int(buffer.size())) return nullptr;
    if (used + num > XN::Int(buffer.size())) flush();
    XN::Vec2 *room = buffer.data() + used;
    used += num;
    return room;
  }
  void color(const XN::Color &c) override { calls.push_back("color " + Text(c)); }
  void line3DColor(const XN::Color &c, const XN::Vec &a, const XN::Vec &b) override {
    calls.push_back("line3DColor " + Text(c));
    lines.push_back({a, b});
  }
  void line3D(const XN::Vec &a, const XN::Vec &b) override {
    calls.push_back("line3D");
    lines.push_back({a, b});
  }
  void end() override {
    calls.push_back("end");
    flush();
  }

  static std::string Text(const XN::Color &c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
  }

  std::vector<std::string> calls;
  std::vector<XN::Vec2> drawn;  // the vertices drawn so far, in order
  std::vector<std::vector<XN::Vec>> lines;  // the end points of line3DColor and line3D, in order

 private:
  void flush() {
    drawn.insert(drawn.end(), buffer.begin(), buffer.begin() + used);
    used = 0;
  }

  std::vector<XN::Vec2> buffer;
  XN::Int used = 0;
};
}  // namespace XNTest
