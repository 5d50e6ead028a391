#pragma once
// Linked GL programs kept from one GL test to the next. Every test makes its own context (so no
// GL state passes between tests), but all of them share the objects of one context the process
// keeps (SharedGlObjects, never current, made at the first use); GlProgramKeeper is the GL
// shader device of the tests, which links each set of shader texts and samplers once and keeps
// the program there: a program holds nothing a test changes (its blocks' bindings and its
// samplers' units are set when it is made), and linking the main shader's techniques again was
// the largest share of a GL test's set-up on llvmpipe.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"

namespace XNTest {
// The context whose objects the tests' contexts share; null when none can be created.
inline const XN::EglSurfacelessContext *SharedGlObjects() {
  // Kept to the end of the process: its programs outlive every test.
  static XN::EglSurfacelessContext *context = [] {
    auto *made = new XN::EglSurfacelessContext;
    if (made->create()) {
      made->release();
      return made;
    }
    delete made;
    return static_cast<XN::EglSurfacelessContext *>(nullptr);
  }();
  return context;
}

class GlProgramKeeper : public XN::GlShaderDevice {
 public:
  explicit GlProgramKeeper(XN::GlImageDevice &images) : GlShaderDevice(images) {}

 protected:
  XN::UInt link(XN::CChar8 *vertex, XN::CChar8 *pixel, const XN::ProgramSampler *samplers, XN::Int count, XN::Str8 &log) override {
    std::string key = std::string(vertex ? vertex : "") + '\0' + (pixel ? pixel : "");
    for (XN::Int i = 0; i < count; i++) key += '\0' + std::string(samplers[i].name) + '=' + std::to_string(samplers[i].stage);
    auto kept = Kept().find(key);
    if (kept != Kept().end()) return kept->second;
    XN::UInt program = GlShaderDevice::link(vertex, pixel, samplers, count, log);
    if (program) {
      Kept()[key] = program;
      KeptNames().insert(program);
    }
    return program;
  }
  void unlink(XN::UInt program) override {
    if (!KeptNames().count(program)) GlShaderDevice::unlink(program);
  }

 private:
  static std::unordered_map<std::string, XN::UInt> &Kept() {
    static std::unordered_map<std::string, XN::UInt> kept;
    return kept;
  }
  static std::unordered_set<XN::UInt> &KeptNames() {
    static std::unordered_set<XN::UInt> names;
    return names;
  }
};
}  // namespace XNTest
