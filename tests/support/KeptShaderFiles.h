#pragma once
// Shader files kept parsed from one test to the next. A test's display deletion (MainShader.del)
// empties the "Shader" cache, so every test that makes a display parsed the main shader file,
// and those of the renderer's sets, again: most of a GL test's set-up after its programs. Once
// KeptShaderFilesInstall has run, the cache's load function is KeptShaderFileLoad, which gives a
// Shader exactly what ShaderFile::load would give it, from a copy of the file's earlier parse
// when that can be told for certain, else from the file:
//
// - the file (MainShader.path + name, read as ShaderFile::load reads it) holds the same bytes as
//   at that parse, so the parse would read the same records (a test that writes a file sees what
//   it wrote);
// - every parameter the file defines or its techniques bind is still in ShaderParams as the
//   same object with the same definition and storage, so the parse would change none of them
//   and would point the bindings where the copy points; every image the file names or binds is
//   still in ShaderImages as the same object.
//
// Threads: the cache runs its load function under its lock, which keeps the kept parses too.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file/File.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderFile.h"

namespace XNTest {
// A parse of a file kept for the next loads of the same bytes.
struct KeptShaderFile {
  // A parameter as the parse left it: the same object, storage and definition mean the same
  // bindings. Its upload size (vec4s) is not part of it: draws change that on the main thread,
  // and a parse of a parameter already defined leaves it as it is. Made and compared under
  // ShaderParams' lock, which the parse defines parameters under.
  struct Param {
    XN::Str8 name;
    XN::ShaderParam *param;
    XN::Byte *data, *changed;
    XN::Int cpuSize, gpuSize, elements;
    std::vector<XN::ShaderTranslation> translation;

    explicit Param(XN::ShaderParam &p)
        : name(p.name), param(&p), data(p.data), changed(p.changed), cpuSize(p.cpuSize), gpuSize(p.gpuSize), elements(p.elements),
          translation(p.translation.begin(), p.translation.end()) {}
    XN::Bool stands() const {
      const XN::ShaderParam *now = XN::ShaderParams.find(name);
      return now == param && now->data == data && now->changed == changed && now->cpuSize == cpuSize && now->gpuSize == gpuSize &&
             now->elements == elements && size_t(now->translation.elms()) == translation.size() &&
             (translation.empty() || !std::memcmp(now->translation.data(), translation.data(), translation.size() * sizeof(XN::ShaderTranslation)));
    }
  };

  std::vector<XN::Byte> bytes;
  XN::Shader shader;  // never validated: no programs
  std::vector<Param> params;
  std::vector<std::pair<XN::Str8, XN::ShaderImage *>> images;

  XN::Bool stands() const {
    for (const Param &p : params)
      if (!p.stands()) return false;
    for (const auto &[name, image] : images)
      if (XN::ShaderImages.find(name) != image) return false;
    return true;
  }
};

// Opens the file ShaderFile::load reads for name.
inline XN::Bool KeptShaderFileOpen(XN::File &f, const XN::Str &name) { return f.read(XN::MainShader.path + name); }

// Whether the rest of f holds bytes, compared a block at a time.
inline XN::Bool KeptShaderFileHolds(XN::File &f, const std::vector<XN::Byte> &bytes) {
  if (f.left() != XN::Long(bytes.size())) return false;
  std::vector<XN::Byte> block(1 << 16);
  for (size_t at = 0; at < bytes.size(); at += block.size()) {
    XN::Int n = XN::Int(std::min(block.size(), bytes.size() - at));
    if (!f.get(block.data(), n) || std::memcmp(block.data(), bytes.data() + at, size_t(n))) return false;
  }
  return true;
}

// Names the parameters and images a valid file defines and lists (ShaderFile.h gives its form).
inline void KeptShaderFileNames(const std::vector<XN::Byte> &bytes, std::vector<XN::Str8> &params, std::vector<XN::Str8> &images) {
  XN::File f(bytes.data(), XN::Int(bytes.size()));
  f.pos(4);
  f.getInt();
  f.getVarUInt();
  for (XN::UInt n = f.getVarUInt(), i = 0; i < n && f.ok(); i++) {
    XN::Str8 &name = params.emplace_back();
    f.getStr(name);
    XN::Int sizes[3];  // CPU, GPU, elements
    f.getN(sizes, 3);
    XN::Long records;
    if (sizes[2] <= 1) {
      records = f.getVarUInt();
    } else {
      XN::UShort strides[3];
      f.getN(strides, 3);
      records = strides[2];
    }
    f.pos(f.pos() + records * XN::Long(sizeof(XN::ShaderTranslation)));
    if (f.getByte()) f.pos(f.pos() + sizes[1]);
  }
  for (XN::UInt n = f.getVarUInt(), i = 0; i < n && f.ok(); i++) f.getStr(images.emplace_back());
}

inline void KeptShaderCodesCopy(XN::Mems<XN::ShaderCode> &to, const XN::Mems<XN::ShaderCode> &from) {
  to.setNum(from.elms());
  for (XN::Int i = 0; i < from.elms(); i++) {
    to[i].code.setNumUnconstructed(from[i].code.elms());
    if (from[i].code.elms()) std::memcpy(to[i].code.data(), from[i].code.data(), size_t(from[i].code.elms()));
  }
}

// A copy of bindings whose counts point into themselves where from's do.
inline void KeptShaderBindingsCopy(XN::Mems<XN::ShaderParamBinding> &to, const XN::Mems<XN::ShaderParamBinding> &from) {
  to = from;
  for (XN::Int i = 0; i < from.elms(); i++)
    if (from[i].countPtr == &from[i].count) to[i].countPtr = &to[i].count;
}

// What ShaderFile::load gives shader from a parse of the same file.
inline void KeptShaderFileCopy(XN::Shader &shader, const XN::Shader &kept) {
  KeptShaderCodesCopy(shader.vs, kept.vs);
  KeptShaderCodesCopy(shader.ps, kept.ps);
  shader.techs.setNum(kept.techs.elms());
  for (XN::Int i = 0; i < kept.techs.elms(); i++) {
    XN::ShaderTech &tech = shader.techs[i];
    const XN::ShaderTech &from = kept.techs[i];
    tech.name = from.name;
    tech.vsIndex = from.vsIndex;
    tech.psIndex = from.psIndex;
    tech.images = from.images;
    KeptShaderBindingsCopy(tech.vsParams, from.vsParams);
    KeptShaderBindingsCopy(tech.psParams, from.psParams);
  }
}

// The kept parses by the file name they were read from (one per name, the latest).
inline std::map<std::basic_string<XN::Char>, std::unique_ptr<KeptShaderFile>> &KeptShaderFiles() {
  static auto *kept = new std::map<std::basic_string<XN::Char>, std::unique_ptr<KeptShaderFile>>;  // used to the end of the process
  return *kept;
}

// Keeps a copy of the parse shader holds of bytes, with the parameters and images it stands on.
inline void KeptShaderFileKeep(const std::basic_string<XN::Char> &file, std::vector<XN::Byte> &&bytes, const XN::Shader &shader) {
  auto entry = std::make_unique<KeptShaderFile>();
  KeptShaderFileCopy(entry->shader, shader);
  std::vector<XN::Str8> params, images;
  KeptShaderFileNames(bytes, params, images);
  for (const XN::ShaderTech &tech : shader.techs) {
    for (const XN::ShaderImageBinding &b : tech.images) images.push_back(b.image->name);
    for (const auto *bindings : {&tech.vsParams, &tech.psParams})
      for (const XN::ShaderParamBinding &b : *bindings) params.push_back(b.param->name);
  }
  std::set<XN::ShaderParam *> distinct;
  XN::ShaderParams.lock();
  for (const XN::Str8 &name : params) distinct.insert(XN::ShaderParams.find(name));
  for (XN::ShaderParam *param : distinct) entry->params.emplace_back(*param);
  XN::ShaderParams.unlock();
  std::set<XN::ShaderImage *> distinctImages;
  for (const XN::Str8 &name : images) distinctImages.insert(XN::ShaderImages.find(name));
  for (XN::ShaderImage *image : distinctImages) entry->images.emplace_back(image->name, image);
  entry->bytes = std::move(bytes);
  KeptShaderFiles()[file] = std::move(entry);
}

// The cache's load function: the kept parse of name when it stands (see the top), else
// ShaderFile::load, whose parse is then kept.
inline XN::Bool KeptShaderFileLoad(XN::Shader &shader, const XN::Str &name, XN::Ptr) {
  std::basic_string<XN::Char> file(static_cast<XN::CChar *>(XN::MainShader.path + name));
  auto kept = KeptShaderFiles().find(file);
  XN::File f;
  if (kept != KeptShaderFiles().end() && KeptShaderFileOpen(f, name) && KeptShaderFileHolds(f, kept->second->bytes)) {
    XN::ShaderParams.lock();
    XN::Bool stands = kept->second->stands();
    XN::ShaderParams.unlock();
    if (stands) {
      shader.del();
      KeptShaderFileCopy(shader, kept->second->shader);
      return true;
    }
  }
  if (!XN::ShaderFile::load(shader, name)) return false;
  std::vector<XN::Byte> bytes;
  if (KeptShaderFileOpen(f, name)) {
    bytes.resize(size_t(f.size()));
    if (f.get(bytes.data(), XN::Int(bytes.size()))) KeptShaderFileKeep(file, std::move(bytes), shader);
  }
  return true;
}

// Makes KeptShaderFileLoad the "Shader" cache's load function (once a process), under the
// cache's lock, which its loads hold while they read it.
inline void KeptShaderFilesInstall() {
  static const XN::Bool installed = [] {
    XN::Shaders.lock();
    XN::Shaders.setLoadUser(KeptShaderFileLoad, nullptr);
    XN::Shaders.unlock();
    return true;
  }();
  (void)installed;
}
}  // namespace XNTest
