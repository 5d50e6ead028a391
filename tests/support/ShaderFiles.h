#pragma once
// Shader test helpers: a recording shader device that installs itself while it lives (calls as
// text, copies of both register files, counted texture and sampler calls; programs succeed with
// increasing names), and the tables of a shader file as the compiler hands them to
// ShaderFile::save, with a folder that MainShader.path points at while they live.
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/Shader.h"
#include "shader/ShaderFile.h"

namespace XNTest {
class RecordingShaderDevice : public XN::ShaderDevice {
 public:
  RecordingShaderDevice() { XN::ShaderDeviceUse(this); }
  ~RecordingShaderDevice() override { XN::ShaderDeviceUse(nullptr); }

  XN::Bool ownsThread() const override { return owns; }
  XN::UInt program(XN::CChar8 *, XN::CChar8 *, const XN::ProgramSampler *, XN::Int, XN::Str8 &) override {
    calls.push_back("program");
    return ++programs;
  }
  void programDel(XN::UInt p) override { calls.push_back("programDel " + std::to_string(p)); }
  void programUse(XN::UInt p) override { calls.push_back("use " + std::to_string(p)); }
  void registers(XN::SHADER_STAGE stage, XN::Int first, XN::CPtr data, XN::Int count) override {
    calls.push_back(std::string(stage == XN::SHADER_VS ? "vs " : "ps ") + std::to_string(first) + " " + std::to_string(count));
    std::memcpy(regs[stage].data() + first * 4, data, size_t(count) * 16);
  }
  void registersApply() override { calls.push_back("apply"); }
  void texture(XN::Int stage, XN::ImageHw *) override {
    calls.push_back("texture " + std::to_string(stage));
    textures++;
  }
  void sampler(XN::Int stage, const XN::StageSampler &s) override {
    calls.push_back("sampler " + std::to_string(stage) + " " + std::to_string(s.minFilter) + std::to_string(s.address[0]));
  }
  // Calls since the last take, then forgotten.
  std::vector<std::string> take() { return std::exchange(calls, {}); }

  XN::Bool owns = true;
  XN::UInt programs = 0;
  XN::Int textures = 0;
  std::vector<std::string> calls;
  std::vector<XN::Flt> regs[2] = {std::vector<XN::Flt>(XN::VertexRegisters * 4), std::vector<XN::Flt>(XN::PixelRegisters * 4)};
};

// A binding of a technique: the parameter's name in the tables, first register, count, offset.
struct ConstantRow {
  const char *param;
  XN::Int reg, count, offset;
};
struct ImageRow {
  XN::Int stage;
  const char *image;
};
struct TechRow {
  const char *name;
  XN::Int vs, ps;
  std::vector<ImageRow> images;
  std::vector<ConstantRow> vsParams, psParams;
};

class ShaderTables {
 public:
  ShaderTables() { XN::MainShader.path = Name(folder.path + "/"); }
  ~ShaderTables() { XN::MainShader.path = XN::Str(); }

  // A parameter of the tables, defined with the records and optimised.
  XN::ShaderParam &param(const char *name, XN::Int cpu, XN::Int gpu, XN::Int elements, std::vector<XN::ShaderTranslation> records) {
    XN::ShaderParam &p = *params.get(XN::Str8(name));
    p.define(cpu, gpu, elements);
    p.translation.setNum(XN::Int(records.size()));
    for (size_t i = 0; i < records.size(); i++) p.translation[XN::Int(i)] = records[i];
    p.optimize();
    return p;
  }
  // Stores the texts and techniques and saves the file name of the folder.
  XN::Bool save(const std::string &name, std::vector<std::string> vertex, std::vector<std::string> pixel, std::vector<TechRow> rows,
                std::vector<std::string> image_names = {}) {
    Codes(vs, vertex);
    Codes(ps, pixel);
    images.setNum(XN::Int(image_names.size()));
    for (size_t i = 0; i < image_names.size(); i++) images[XN::Int(i)] = image_names[i].c_str();
    techs.setNum(XN::Int(rows.size()));
    for (size_t t = 0; t < rows.size(); t++) {
      XN::ShaderTech &tech = techs[XN::Int(t)];
      tech.name = rows[t].name;
      tech.vsIndex = rows[t].vs, tech.psIndex = rows[t].ps;
      tech.images.setNum(XN::Int(rows[t].images.size()));
      for (size_t i = 0; i < rows[t].images.size(); i++)
        tech.images[XN::Int(i)] = {rows[t].images[i].stage, XN::ShaderImages.get(XN::Str8(rows[t].images[i].image))};
      Bindings(tech.vsParams, rows[t].vsParams);
      Bindings(tech.psParams, rows[t].psParams);
    }
    return XN::ShaderFile::save(Name(folder / name), params, images, vs, ps, techs);
  }

  TempFolder folder;
  XN::Map<XN::Str8, XN::ShaderParam> params{16, XN::CompareShaderName, [](XN::ShaderParam &p, const XN::Str8 &key, XN::Ptr) {
                                              p.name = key;
                                              return XN::Bool(true);
                                            }};
  XN::Mems<XN::Str8> images;
  XN::Mems<XN::ShaderCode> vs, ps;
  XN::Mems<XN::ShaderTech> techs;

 private:
  static void Codes(XN::Mems<XN::ShaderCode> &codes, const std::vector<std::string> &texts) {
    codes.setNum(XN::Int(texts.size()));
    for (size_t i = 0; i < texts.size(); i++) {
      codes[XN::Int(i)].code.setNum(XN::Int(texts[i].size()));
      std::memcpy(codes[XN::Int(i)].code.data(), texts[i].data(), texts[i].size());
    }
  }
  void Bindings(XN::Mems<XN::ShaderParamBinding> &list, const std::vector<ConstantRow> &rows) {
    list.setNum(XN::Int(rows.size()));
    for (size_t i = 0; i < rows.size(); i++) {
      XN::ShaderParamBinding &b = list[XN::Int(i)];
      XN::ShaderParam *p = params.get(XN::Str8(rows[i].param));
      b = {rows[i].reg, rows[i].count, &b.count, p->data + rows[i].offset, p->changed, p};
    }
  }
};

// Removes the named parameters from the global map (each test starts without them).
inline void ForgetShaderParams(std::initializer_list<const char *> names) {
  for (const char *n : names) XN::ShaderParams.removeKey(XN::Str8(n));
}
}  // namespace XNTest
