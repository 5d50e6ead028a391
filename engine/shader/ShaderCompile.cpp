/*
 * Turns a shader manifest and its GLSL source into the file that Shader loads. Compiler::run reads
 * the manifest, declare collects the parameters and samplers, and stage builds a complete vertex
 * and pixel text per technique, with parameters mapped to numbered registers. Equal texts are
 * stored once; link then builds every pair on the shader device as a test, and save writes the
 * result only if all of them built. Ordinary failures return false with a message, while some
 * mistakes in the source stop the program at once.
 */
#include "shader/ShaderCompile.h"

#include <algorithm>
#include <map>
#include <set>

#include "services/ErrorExit.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxDecl.h"
#include "platform/PathSplit.h"
#include "shader/Shader.h"
#include "shader/ShaderDecl.h"
#include "shader/ShaderFile.h"
#include "shader/ShaderInclude.h"
#include "shader/ShaderManifest.h"
#include "shader/ShaderText.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// Used with PlaceholderPixel for techniques the manifest marks as placeholders. The pair reads no
// parameters and no samplers, so such a technique is saved with empty bindings.
constexpr CChar8 *PlaceholderVertex =
    "#version 330 core\n"
    "// placeholder\n"
    "layout(location = 0) in vec4 XnPosition;\n"
    "void main() { gl_Position = vec4(XnPosition.xy, 0.0, 1.0); }\n";
constexpr CChar8 *PlaceholderPixel =
    "#version 330 core\n"
    "// placeholder: magenta, which no drawing expects\n"
    "layout(location = 0) out vec4 XnColor;\n"
    "void main() { XnColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

// The attribute names sources use, ATTR_ + name, at the location of their usage.
struct AttribName {
  CChar8 *name;
  Byte usage, index;
};
// Several names can share a usage and differ by index, as COLOR and COLOR1 do; prelude turns the
// two into a location number through VtxAttribLocation.
constexpr AttribName AttribNames[] = {
    {"POSITION", USAGE_POSITION, 0},   {"POSITION1", USAGE_POSITION, 1}, {"NORMAL", USAGE_NORMAL, 0},         {"TANGENT", USAGE_TANGENT, 0},
    {"BINORMAL", USAGE_BINORMAL, 0},   {"TEXCOORD0", USAGE_TEXCOORD, 0}, {"TEXCOORD1", USAGE_TEXCOORD, 1},     {"TEXCOORD2", USAGE_TEXCOORD, 2},
    {"BLENDINDICES", USAGE_BLENDINDICES, 0}, {"BLENDWEIGHT", USAGE_BLENDWEIGHT, 0}, {"PSIZE", USAGE_PSIZE, 0}, {"COLOR", USAGE_COLOR, 0},
    {"COLOR1", USAGE_COLOR, 1},
};

struct StageOut {
  std::string text;
  struct Use {
    // Points into the compiler's decls_.params, so that list must not change once stages have been
    // built.
    const ShaderDeclParam *decl;
    // The first register and the number of registers, counted in vec4 units within the stage's own
    // block.
    Int reg, count;
  };
  std::vector<Use> params;
  std::vector<std::pair<Int, std::string>> samplers;  // stage, image name
};

struct TechOut {
  std::string name;
  // Indexes into the compiler's vs_ and ps_, which stay right when the techniques are sorted
  // because the text lists are only ever appended to.
  Int vs = 0, ps = 0;
  std::vector<StageOut::Use> vsParams, psParams;
  std::vector<std::pair<Int, std::string>> samplers;
};

// Serves one run only: run adds to base_ and the text lists without emptying them first. The
// messages string is held by reference and has to outlive the object.
class Compiler {
 public:
  Compiler(const Str &src, std::string &messages) : src_(src), messages_(messages) {}

  Bool run(const Str &dest, const Memp<ShaderMacro> &macros, Memc<Str8> *placeholders);

 private:
  // Returns false so that callers can write return fail(...), and ends the text with a line feed
  // so that successive messages do not run together.
  Bool fail(const std::string &message) {
    messages_ += message;
    if (messages_.empty() || messages_.back() != '\n') messages_ += '\n';
    return false;
  }
  Bool readText(const Str &path, std::string &text);
  Bool declare();
  Bool stage(const ShaderManifestTech &tech, Bool vertex, StageOut &out);
  std::string prelude(Bool vertex, const std::vector<ShaderDefine> &defines, const std::set<std::string> &ids, const StageOut &out);
  Int codeIndex(std::vector<std::string> &codes, const std::string &text);
  Bool link(const std::vector<TechOut> &techs);
  Bool save(const Str &dest, std::vector<TechOut> &techs);

  Str src_;
  std::string &messages_;
  std::string source_;
  Str sourceName_;
  ShaderInclude includes_;
  std::vector<ShaderDefine> base_;
  ShaderDecls decls_;
  const ShaderDeclParam *clipPlane_ = nullptr;
  std::vector<std::string> vs_, ps_;
  // An entry is made on first request and takes its key as its name. declare gives it its type and
  // data; Bindings relies on that having happened.
  Map<Str8, ShaderParam> params_{16, CompareShaderName, [](ShaderParam &p, const Str8 &key, Ptr) {
                                   p.name = key;
                                   return Bool(true);
                                 }};
};

Bool Compiler::readText(const Str &path, std::string &text) {
  File f;
  if (!f.readStd(path)) return fail("can't open \"" + std::string(UTF8(path)) + "\"");
  Long size = f.left();
  // File::get and the later text sizes are Int, so a size that does not fit is refused before it
  // is narrowed.
  if (size > 0x7FFFFFFF) return fail("file too big");
  text.resize(size_t(size));
  // An empty file counts as success with an empty text; get is not called for it.
  return !size || f.get(text.data(), Int(size)) || fail("can't read \"" + std::string(UTF8(path)) + "\"");
}

// The declarations, read from the source preprocessed with the file's defines alone; each
// float parameter is defined in the file's map.
Bool Compiler::declare() {
  std::string text, error;
  if (!ShaderPreprocess(source_, sourceName_, includes_, base_, text, error) || !ShaderTakeDecls(text, &decls_, error)) return fail(error);
  std::set<std::string> names;
  for (const ShaderDeclParam &d : decls_.params) {
    if (!names.insert(d.name).second) ErrorExit(Str("Shader parameter \"") + Str8(d.name.c_str()) + "\" listed more than once");
    // Integer and boolean parameters may be declared but get no entry in params_. stage stops the
    // program as soon as a technique uses one, so Bindings does not meet them.
    if (d.type.kind == ShaderDeclType::INT || d.type.kind == ShaderDeclType::BOOL) continue;
    Int regs = ShaderTypeRegisters(d.type);
    if (regs > VertexRegisters) return fail("Shader Param \"" + d.name + "\" needs " + std::to_string(regs) + " registers, more than a shader has");
    ShaderDefineParam(*params_.get(Str8(d.name.c_str())), d);
    // Only a plain float vector of four components qualifies: an array, a matrix or another type
    // named ClipPlane adds no clipping. The address stays valid because decls_ is not changed
    // afterwards.
    if (d.name == "ClipPlane" && !d.type.elements && !d.type.matrix && d.type.kind == ShaderDeclType::FLOAT && d.type.columns == 4) clipPlane_ = &d;
  }
  return true;
}

// Writes what has to stand before the body. ids must be the names in the final body, since nearly
// everything here is emitted only if the text uses it. That keeps the texts of techniques equal
// when they differ only in defines the body never mentions, and codeIndex can then store them
// once.
std::string Compiler::prelude(Bool vertex, const std::vector<ShaderDefine> &defines, const std::set<std::string> &ids, const StageOut &out) {
  // GLSL 3.30 alone does not allow locations on the values passed between the stages; the
  // extension does, and VARY depends on it.
  std::string s = "#version 330 core\n#extension GL_ARB_separate_shader_objects : require\n";
  // Pixel stages reading their sample's index (which makes them run once per sample) or their
  // samples' coverage: GL 4.0's sample shading and shader-5 features.
  if (!vertex && ids.count("gl_SampleID")) s += "#extension GL_ARB_sample_shading : require\n";
  if (!vertex && ids.count("gl_SampleMaskIn")) s += "#extension GL_ARB_gpu_shader5 : require\n";
  // A later define replaces an earlier one of the same name, so a technique's own value wins over
  // the file's. The map also sorts the names, which makes the text independent of the order they
  // were given in.
  std::map<std::string, std::string> used;
  for (const ShaderDefine &d : defines)
    if (ids.count(d.name)) used[d.name] = d.value;
  for (const auto &d : used) s += "#define " + d.first + " " + d.second + "\n";
  for (const AttribName &a : AttribNames)
    if (ids.count(std::string("ATTR_") + a.name)) s += std::string("#define ATTR_") + a.name + " " + std::to_string(VtxAttribLocation(a.usage, a.index)) + "\n";
  // The same VARY(n) in the source becomes an output in the vertex stage and an input in the pixel
  // stage, matched by the location n.
  if (ids.count("VARY")) s += vertex ? "#define VARY(n) layout(location = n) out\n" : "#define VARY(n) layout(location = n) in\n";
  CChar8 *regs = vertex ? "XnVR" : "XnPR";
  if (!out.params.empty()) {
    // The block holds the registers the stage reads, and at least the smallest block's.
    Int count = vertex ? VertexBlockRegisters : PixelRegisters;
    for (const StageOut::Use &u : out.params) count = std::max(count, u.reg + u.count);
    // Under std140 a vec4 array has a stride of 16 bytes, so register i lies at byte 16 * i of the
    // block.
    s += std::string("layout(std140) uniform ") + (vertex ? "VS_Regs" : "PS_Regs") + " { vec4 " + regs + "[" + std::to_string(count) + "]; };\n";
  }
  // Indexed uses of an array call its element function (see stage); the array itself is built
  // only where the text still names it.
  for (const StageOut::Use &u : out.params) {
    s += ShaderAccessorTypes(*u.decl);
    if (u.decl->type.elements && ids.count(ShaderElementName(*u.decl))) s += ShaderElementAccessor(*u.decl, regs, u.reg);
    // The parameter's name becomes a macro that reads its registers, so the body can go on using
    // the name as if it were a uniform.
    if (ids.count(u.decl->name)) s += "#define " + u.decl->name + " " + ShaderAccessor(*u.decl, regs, u.reg) + "\n";
  }
  for (const ShaderDeclSampler &smp : decls_.samplers)
    for (const auto &b : out.samplers)
      if (b.second == smp.name) s += std::string("uniform ") + smp.glslType + " " + smp.name + ";\n";
  return s;
}

// Builds one stage's text. Registers and samplers are numbered from the names found in the body,
// so the body has to be preprocessed with all of the stage's defines first.
Bool Compiler::stage(const ShaderManifestTech &tech, Bool vertex, StageOut &out) {
  const ShaderStageSpec &spec = vertex ? tech.vs : tech.ps;
  std::vector<ShaderDefine> defines = base_;
  defines.insert(defines.end(), spec.defines.begin(), spec.defines.end());
  std::string kind = vertex ? "VS" : "PS";
  defines.push_back({kind, "1"});
  // Selects the entry in the source: a vertex entry "Draw" is compiled with VS and VS_Draw both
  // defined as 1.
  defines.push_back({kind + "_" + spec.entry, "1"});
  std::string body, error;
  if (!ShaderPreprocess(source_, sourceName_, includes_, defines, body, error) || !ShaderTakeDecls(body, nullptr, error))
    return fail("Technique \"" + tech.name + "\": " + error);
  std::set<std::string> ids = ShaderIdentifiers(body);
  Bool clip = vertex && clipPlane_;
  // The body need not mention the plane, but the main added at the end reads it, so it must get a
  // register in any case.
  if (clip) ids.insert(clipPlane_->name);

  Int limit = vertex ? VertexRegisters : PixelRegisters, reg = 0;
  // Registers are handed out in declaration order without gaps, and unused parameters take none:
  // used ones of 1, 4 and 3 registers start at 0, 1 and 5, and the total is 8.
  for (const ShaderDeclParam &d : decls_.params) {
    if (!ids.count(d.name)) continue;
    if (d.type.kind == ShaderDeclType::INT || d.type.kind == ShaderDeclType::BOOL)
      ErrorExit(Str("Shader Param \"") + Str8(d.name.c_str()) + "\"is of unsupported type.\nPlease change to float based.");
    Int count = ShaderTypeRegisters(d.type);
    out.params.push_back({&d, reg, count});
    reg += count;
  }
  if (reg > limit)
    return fail("Technique \"" + tech.name + "\": the " + (vertex ? "vertex" : "pixel") + " shader needs " + std::to_string(reg) + " registers, more than " +
                std::to_string(limit));
  Int sampler = 0;
  for (const ShaderDeclSampler &s : decls_.samplers) {
    if (!ids.count(s.name)) continue;
    // Vertex samplers count up from 257 and pixel samplers from 0, so the two stages never share
    // an index. A seventeenth pixel sampler would get 16 and stops the program.
    Int stage_index = vertex ? 257 + sampler : sampler;
    if (stage_index >= (vertex ? SamplerStages : 16)) ErrorExit(Str("Texture index: ") + stage_index + ", is too big");
    out.samplers.push_back({stage_index, s.name});
    sampler++;
  }
  // An indexed array parameter reads its one element from the registers: a dynamic index into
  // the whole array's constructor makes drivers build and index every element (60 bone matrices
  // per skinned vertex read).
  for (const StageOut::Use &u : out.params)
    if (u.decl->type.elements) ShaderIndexToCall(body, u.decl->name, ShaderElementName(*u.decl));
  // Collected again because the rewriting above changed the body: an element function's name may
  // have appeared and the array's own name may be gone. The clip plane has to be added a second
  // time for the same reason.
  ids = ShaderIdentifiers(body);
  if (clip) ids.insert(clipPlane_->name);
  out.text = prelude(vertex, defines, ids, out);
  // Renames the source's main so that a new one can be put around it; the matching #undef has to
  // follow the body, or the new main would be renamed as well.
  if (clip) out.text += "#define main XnVertexMain\n";
  out.text += body;
  // The plane is applied to the clip space position after the source's main has set it. With the
  // plane (1, 0, 0, 0), a vertex at x = -0.5 gets the distance -0.5 and lies on the side that
  // clipping removes.
  if (clip) out.text += "#undef main\nvoid main() { XnVertexMain(); gl_ClipDistance[0] = dot(gl_Position, " + clipPlane_->name + "); }\n";
  return true;
}

// Compares whole texts and gives the index of an equal one if there is one. Entries are never
// moved or removed, so indexes given out earlier stay valid.
Int Compiler::codeIndex(std::vector<std::string> &codes, const std::string &text) {
  for (size_t i = 0; i < codes.size(); i++)
    if (codes[i] == text) return Int(i);
  codes.push_back(text);
  return Int(codes.size() - 1);
}

// Every vertex and pixel pair the techniques use, built by the shader device.
Bool Compiler::link(const std::vector<TechOut> &techs) {
  std::set<std::pair<Int, Int>> done;
  for (const TechOut &t : techs) {
    // A pair that was already built is skipped. The text contains the sampler declarations in the
    // order they are numbered, so equal pairs also have equal sampler lists.
    if (!done.insert({t.vs, t.ps}).second) continue;
    std::vector<ProgramSampler> samplers;
    for (const auto &s : t.samplers) samplers.push_back({s.second.c_str(), s.first});
    Str8 log;
    UInt program = ShaderDev().program(vs_[size_t(t.vs)].c_str(), ps_[size_t(t.ps)].c_str(), samplers.data(), Int(samplers.size()), log);
    if (!program) return fail("Technique \"" + t.name + "\":\n" + std::string(log));
    // The program served only to prove that the pair builds; the saved file holds the texts, and
    // Shader::program makes its own from them.
    ShaderDev().programDel(program);
  }
  return true;
}

void Bindings(Mems<ShaderParamBinding> &list, const std::vector<StageOut::Use> &uses, Map<Str8, ShaderParam> &params) {
  // Sized once before filling, because each binding stores the address of its own count: growing
  // the list later could move the elements and leave those addresses behind.
  list.setNum(Int(uses.size()));
  for (size_t i = 0; i < uses.size(); i++) {
    ShaderParam *p = params.get(Str8(uses[i].decl->name.c_str()));
    ShaderParamBinding &b = list[Int(i)];
    b = {uses[i].reg, uses[i].count, &b.count, p->data, p->changed, p};
  }
}

void Codes(Mems<ShaderCode> &codes, const std::vector<std::string> &texts) {
  codes.setNum(Int(texts.size()));
  for (size_t i = 0; i < texts.size(); i++) {
    // Stored without a terminator; ShaderText adds one when the text goes to the device.
    codes[Int(i)].code.setNum(Int(texts[i].size()));
    std::copy(texts[i].begin(), texts[i].end(), codes[Int(i)].code.data());
  }
}

Bool Compiler::save(const Str &dest, std::vector<TechOut> &techs) {
  // Shader::findTech bisects the stored list, so it has to be sorted by the same comparison.
  std::sort(techs.begin(), techs.end(), [](const TechOut &a, const TechOut &b) { return CompareShaderName(Str8(a.name.c_str()), Str8(b.name.c_str())) < 0; });
  Mems<Str8> images;
  // Every declared sampler is listed, including those no technique reads.
  images.setNum(Int(decls_.samplers.size()));
  for (size_t i = 0; i < decls_.samplers.size(); i++) images[Int(i)] = decls_.samplers[i].name.c_str();
  Mems<ShaderCode> vs, ps;
  Codes(vs, vs_);
  Codes(ps, ps_);
  Mems<ShaderTech> list;
  list.setNum(Int(techs.size()));
  for (size_t i = 0; i < techs.size(); i++) {
    ShaderTech &t = list[Int(i)];
    t.name = techs[i].name.c_str();
    t.vsIndex = techs[i].vs, t.psIndex = techs[i].ps;
    t.images.setNum(Int(techs[i].samplers.size()));
    for (size_t s = 0; s < techs[i].samplers.size(); s++)
      t.images[Int(s)] = {techs[i].samplers[s].first, ShaderImages.get(Str8(techs[i].samplers[s].second.c_str()))};
    Bindings(t.vsParams, techs[i].vsParams, params_);
    Bindings(t.psParams, techs[i].psParams, params_);
  }
  return ShaderFile::save(dest, params_, images, vs, ps, list) || fail("can't write \"" + std::string(UTF8(dest)) + "\"");
}

// Goes through the manifest's techniques in order and gives up at the first failure; the
// destination is not touched unless all of them succeed.
Bool Compiler::run(const Str &dest, const Memp<ShaderMacro> &macros, Memc<Str8> *placeholders) {
  for (Int i = 0; i < macros.elms(); i++) base_.push_back({std::string(macros[i]->name), std::string(macros[i]->definition)});
  base_.push_back({"MODEL", "SM_GL"});
  std::string manifest_text, error;
  ShaderManifest manifest;
  if (!readText(src_, manifest_text)) return false;
  if (!ShaderManifestRead(manifest_text, manifest, error)) return fail(std::string(UTF8(src_)) + ": " + error);
  // A manifest may name no source. Then nothing is declared, and source_ and decls_ stay empty.
  if (!manifest.source.empty()) {
    sourceName_ = PathParent(src_, 1) + FromUTF8(manifest.source.c_str());
    if (!readText(sourceName_, source_) || !declare()) return false;
  }
  std::set<std::string> names;
  std::vector<TechOut> techs;
  for (const ShaderManifestTech &t : manifest.techs) {
    // Placeholders take part in this test too: a technique name may occur only once in a manifest.
    if (!names.insert(t.name).second) ErrorExit("Technique pass count!=1");
    TechOut out;
    out.name = t.name;
    if (t.placeholder) {
      out.vs = codeIndex(vs_, PlaceholderVertex), out.ps = codeIndex(ps_, PlaceholderPixel);
      if (placeholders) placeholders->add(Str8(t.name.c_str()));
    } else {
      StageOut v, p;
      if (!stage(t, true, v) || !stage(t, false, p)) return false;
      // An image can have only one sampler stage in a technique, so the same name in both shaders
      // stops the program.
      for (const auto &s : v.samplers)
        for (const auto &q : p.samplers)
          if (s.second == q.second) ErrorExit(Str("Shader Image \"") + Str8(s.second.c_str()) + "\" is read by both shaders of technique \"" + Str8(t.name.c_str()) + "\"");
      // Vertex and pixel texts are numbered separately, so the same number in vs and ps refers to
      // unrelated texts.
      out.vs = codeIndex(vs_, v.text), out.ps = codeIndex(ps_, p.text);
      out.vsParams = v.params, out.psParams = p.params;
      out.samplers = v.samplers;
      // Vertex samplers come first in the joined list. Each entry carries its own stage number, so
      // the position in the list does not decide the binding.
      out.samplers.insert(out.samplers.end(), p.samplers.begin(), p.samplers.end());
    }
    techs.push_back(std::move(out));
  }
  return link(techs) && save(dest, techs);
}
}  // namespace

Bool ShaderCompile(const Str &src, const Str &dest, Int model, const Memp<ShaderMacro> &macros, Str *messages, Memc<Str8> *placeholders) {
  if (messages) messages->clear();
  // Models this compiler does not handle give false with empty messages; ShaderCompileFile chooses
  // its own wording for them.
  if (model == SM_UNKNOWN || model >= SM_2) return false;
  std::string text;
  Bool ok = Compiler(src, text).run(dest, macros, placeholders);
  // Filled on success as well, where the text is normally empty, so the return value and not the
  // text tells the outcome.
  if (messages) *messages = FromUTF8(text.c_str());
  return ok;
}

void ShaderCompileFile(const Str &src, const Str &dest, Int model, const Memp<ShaderMacro> &macros) {
  Str messages;
  if (ShaderCompile(src, dest, model, macros, &messages)) return;
  // Tested before SM_2 because the next condition is true for these models too. ErrorExit ends the
  // program, so only one of the three messages is ever given.
  if (model >= SM_4) ErrorExit("Can't compile DX10+ Shaders when not using DX10+ engine version");
  if (model >= SM_2) ErrorExit("Can't compile DirectX 9 Shaders when not using DirectX 9 engine version");
  Str text = Str("Error compiling shader\n\"") + src + "\"\nto file\n\"" + dest + "\".";
  if (messages.length()) text += Str("\n\nCompilation Messages:\n") + messages;
  ErrorExit(text);
}
}  // namespace XN
