/*
 * Finds techniques in a loaded shader file and builds their device programs on demand. A lookup
 * bisects the sorted techs and validates the hit; program then supplies the device program for the
 * technique's pair of texts, reusing one already made. The global shader cache and MainShader are
 * defined here too.
 */
#include "shader/Shader.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "cache/GlobalCaches.h"
#include "graphics/ShaderDevice.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "shader/MainShader.h"
#include "shader/ShaderFile.h"

namespace XN {
// The init priority has the cache constructed before globals that carry none, such as MainShader
// below.
__attribute__((init_priority(InitCache(CACHE_SHADER)))) Cache<Shader> Shaders = GlobalCache<Shader>(CACHE_SHADER, Shader::Load);
MainShaderClass MainShader;

namespace {
// The text of code with its terminator.
Memc<Char8> ShaderText(const ShaderCode &code) {
  Memc<Char8> text;
  // One more than the text for the terminator; an empty text becomes a single 0.
  text.setNum(code.code.elms() + 1);
  if (code.code.elms()) std::memcpy(text.data(), code.code.data(), size_t(code.code.elms()));
  text.last() = 0;
  return text;
}
}  // namespace

Bool Shader::Load(Shader &shader, const Str &name) { return ShaderFile::load(shader, name); }

void Shader::del() {
  // Has to come before clear, which frees the array this range test compares against.
  if (techs.elms() && CurrentShaderTech >= techs.begin() && CurrentShaderTech < techs.end()) CurrentShaderTech = nullptr;
  clear();
}

void Shader::clear() {
  techs.del();
  vs.del();
  ps.del();
  if (ShaderDeviceInstalled())
    for (const Program &p : programs_) ShaderDev().programDel(p.name);
  programs_.del();
}

// The search keeps the range [lo, hi), and depends on techs being sorted by CompareShaderName.
ShaderTech *Shader::findTech(const Str8 &name, Str *messages) {
  if (name.length()) {
    Int lo = 0, hi = techs.elms();
    while (lo < hi) {
      Int mid = (lo + hi) / 2;
      Int c = CompareShaderName(name, techs[mid].name);
      if (!c) return techs[mid].validate(*this, messages) ? &techs[mid] : nullptr;
      if (c < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
  }
  if (messages) *messages = "Technique not found in shader.";
  return nullptr;
}

ShaderTech *Shader::getTech(const Str8 &name) {
  if (!name.length()) return nullptr;
  Str messages;
  if (ShaderTech *tech = findTech(name, &messages)) return tech;
  CChar *file = Shaders.name(this);
  Str text = Str("Error accessing ShaderTech \"") + name + "\" in Shader \"" + (file ? file : u"") + "\".";
  if (messages.length()) text += Str("\n") + messages;
  ErrorExit(text);
}

ShaderTech *Shader::firstTech() { return techs.elms() && techs[0].validate(*this) ? &techs[0] : nullptr; }

UInt Shader::program(const ShaderTech &tech) {
  // Techniques with the same two indexes share one program, made with the samplers of whichever
  // came first.
  for (const Program &p : programs_)
    if (p.vs == tech.vsIndex && p.ps == tech.psIndex) return p.name;
  Memc<Char8> vertex = ShaderText(vs[tech.vsIndex]), pixel = ShaderText(ps[tech.psIndex]);
  Memc<ProgramSampler> samplers;
  for (const ShaderImageBinding &b : tech.images) samplers.add({static_cast<CChar8 *>(b.image->name), b.stage});
  Str8 log;
  UInt name = ShaderDev().program(vertex.data(), pixel.data(), samplers.data(), samplers.elms(), log);
  if (!name) {
    CChar *file = Shaders.name(this);
    ErrorExit(Str("Can't create ShaderTech \"") + tech.name + "\" in Shader \"" + (file ? file : u"") + "\":\n" + log);
  }
  programs_.add({tech.vsIndex, tech.psIndex, name});
  return name;
}
}  // namespace XN
