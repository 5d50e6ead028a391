#pragma once
// Shader: one loaded shader file (shader/ShaderFile.h): its vertex and pixel shader texts and
// its techniques, sorted by name in the order of CompareShaderName. Shader files are shared
// resources in the "Shader" cache (Shaders), loaded on first request from MainShader.path + name.
//
// The device programs of the techniques are made on first successful lookup (ShaderTech::
// validate), one per (vertex, pixel) pair and kept here; they are deleted with the Shader while a
// device is installed. Technique pointers handed out stay valid while the Shader is in the cache.
//
// Threads: loading and lookups may run on any thread (validate takes the display lock) while the
// main thread draws with other techniques: a load reads none of the drawing's state (del looks at
// CurrentShaderTech only for a Shader holding techniques, and a new cache element holds none).
// Drawing with the techniques runs on the main thread.
#include "cache/Cache.h"
#include "memory/Memc.h"
#include "shader/ShaderTech.h"

namespace XN {
// A shader's text (GLSL), as stored in the file.
struct ShaderCode {
  Mems<Byte> code;
};
using ShaderVS = ShaderCode;
using ShaderPS = ShaderCode;

class Shader {
 public:
  Mems<ShaderVS> vs;
  Mems<ShaderPS> ps;
  Mems<ShaderTech> techs;

  Shader() = default;
  ~Shader() { del(); }
  Shader(const Shader &) = delete;
  Shader &operator=(const Shader &) = delete;

  // The cache's load function: ShaderFile::load.
  static Bool Load(Shader &shader, const Str &name);
  // Empties the Shader: techniques (CurrentShaderTech forgotten when it is one of them), then the
  // shader texts, then the programs.
  void del();

  // Bisection by name; null for an empty or absent name (messages, when given, gets "Technique
  // not found in shader.") and when the technique cannot be made usable (no message).
  ShaderTech *findTech(const Str8 &name, Str *messages = nullptr);
  // Null for an empty name; else findTech, and when that gives null the program stops with
  // "Error accessing ShaderTech \"name\" in Shader \"file\"." and, after a line feed, the
  // search's message when there is one.
  ShaderTech *getTech(const Str8 &name);
  // The first technique when there is one and it validates, else null.
  ShaderTech *firstTech();

 private:
  friend class ShaderTech;
  friend struct ShaderFile;
  // del without looking at CurrentShaderTech: for techniques no one can have begun (those of a
  // load that failed, never handed out).
  void clear();
  struct Program {
    Int vs, ps;
    UInt name;
  };
  // The program of the pair, made with tech's samplers when new; stops the program with the
  // driver's log when the texts do not build.
  UInt program(const ShaderTech &tech);
  Memc<Program> programs_;
};

// The "Shader" cache.
extern Cache<Shader> Shaders;
}  // namespace XN
