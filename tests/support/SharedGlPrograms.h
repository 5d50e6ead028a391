#pragma once
// Linked GL programs kept from one GL test to the next. Every test makes its own context (so no
// GL state passes between tests), but all of them share the objects of one context the process
// keeps (SharedGlObjects, never current, made at the first use); GlProgramKeeper is the GL
// shader device of the tests, which links each set of shader texts and samplers once and keeps
// the program there: a program holds nothing a test changes (its blocks' bindings and its
// samplers' units are set when it is made), and linking the main shader's techniques again was
// the largest share of a GL test's set-up on llvmpipe. Making one also keeps the shader files
// the tests load parsed from one test to the next (support/KeptShaderFiles.h).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gl/EglSurfacelessContext.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "support/KeptShaderFiles.h"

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
  explicit GlProgramKeeper(XN::GlImageDevice &images) : GlShaderDevice(images) { KeptShaderFilesInstall(); }

 protected:
  // A lookup hashes views of the texts, copying nothing; the kept entries hold full copies, and
  // a program is handed back only when they equal the texts, so two sets of the same hash never
  // share a program.
  XN::UInt link(XN::CChar8 *vertex, XN::CChar8 *pixel, const XN::ProgramSampler *samplers, XN::Int count, XN::Str8 &log) override {
    std::string_view vertexText = vertex ? vertex : "", pixelText = pixel ? pixel : "";
    size_t hash = Mix(std::hash<std::string_view>()(vertexText), std::hash<std::string_view>()(pixelText));
    for (XN::Int i = 0; i < count; i++) hash = Mix(Mix(hash, std::hash<std::string_view>()(samplers[i].name)), size_t(samplers[i].stage));
    auto [first, last] = Kept().equal_range(hash);
    for (auto kept = first; kept != last; ++kept)
      if (kept->second.holds(vertexText, pixelText, samplers, count)) return kept->second.program;
    XN::UInt program = GlShaderDevice::link(vertex, pixel, samplers, count, log);
    if (program) {
      Entry &entry = Kept().emplace(hash, Entry{std::string(vertexText), std::string(pixelText), {}, program})->second;
      for (XN::Int i = 0; i < count; i++) entry.samplers.emplace_back(samplers[i].name, samplers[i].stage);
      KeptNames().insert(program);
    }
    return program;
  }
  void unlink(XN::UInt program) override {
    if (!KeptNames().count(program)) GlShaderDevice::unlink(program);
  }

 private:
  // A kept program and the texts and samplers it was linked from.
  struct Entry {
    std::string vertex, pixel;
    std::vector<std::pair<std::string, XN::Int>> samplers;
    XN::UInt program;

    XN::Bool holds(std::string_view vertexText, std::string_view pixelText, const XN::ProgramSampler *with, XN::Int count) const {
      if (vertex != vertexText || pixel != pixelText || samplers.size() != size_t(count)) return false;
      for (XN::Int i = 0; i < count; i++)
        if (samplers[i].first != with[i].name || samplers[i].second != with[i].stage) return false;
      return true;
    }
  };
  static size_t Mix(size_t hash, size_t value) { return hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2)); }
  static std::unordered_multimap<size_t, Entry> &Kept() {
    static std::unordered_multimap<size_t, Entry> kept;
    return kept;
  }
  static std::unordered_set<XN::UInt> &KeptNames() {
    static std::unordered_set<XN::UInt> names;
    return names;
  }
};
}  // namespace XNTest
