/*
 * Turns a pair of GLSL texts into a linked GL program. GlLinkProgram compiles the two in turn,
 * links them and deletes what it has made on each failing path, leaving the reason in log.
 * GlProgram owns the resulting name: create replaces it, del deletes it, and a name of 0 stands
 * for no program.
 */
#include "gl/GlProgram.h"

#include <algorithm>

#include "gl/GlCalls.h"
#include "memory/Memc.h"

namespace XN {
namespace {
// The info log of a shader (GetShaderiv, GetShaderInfoLog) or program (the program pair).
Str8 GlInfoLog(UInt object, PFNGLGETSHADERIVPROC get, PFNGLGETSHADERINFOLOGPROC get_log) {
  GLint length = 0;
  get(object, GL_INFO_LOG_LENGTH, &length);
  Memc<char> text;
  // A reported length of 0 still gives two zeroed bytes and so an empty string; a length of 100
  // gives 101 bytes, the last staying zero as a terminator.
  text.setNumZero(std::max(length, 1) + 1);
  get_log(object, length, nullptr, text.data());
  return Str8(text.data());
}

// A compiled shader of kind, or 0 with the log in log.
UInt GlCompileShader(UInt kind, CChar8 *source, Str8 &log) {
  UInt shader = Gl->CreateShader(kind);
  Gl->ShaderSource(shader, 1, &source, nullptr);
  Gl->CompileShader(shader);
  GLint ok = GL_FALSE;
  Gl->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  log = GlInfoLog(shader, Gl->GetShaderiv, Gl->GetShaderInfoLog);
  Gl->DeleteShader(shader);
  return 0;
}
}  // namespace

UInt GlLinkProgram(CChar8 *vertex, CChar8 *pixel, Str8 &log) {
  log = "";
  if (!vertex || !pixel) {
    log = "no shader text";
    return 0;
  }
  UInt vs = GlCompileShader(GL_VERTEX_SHADER, vertex, log);
  if (!vs) return 0;
  UInt ps = GlCompileShader(GL_FRAGMENT_SHADER, pixel, log);
  if (!ps) {
    Gl->DeleteShader(vs);
    return 0;
  }
  UInt program = Gl->CreateProgram();
  Gl->AttachShader(program, vs);
  Gl->AttachShader(program, ps);
  Gl->LinkProgram(program);
  Gl->DeleteShader(vs);  // flagged: they go with the program
  Gl->DeleteShader(ps);
  GLint ok = GL_FALSE;
  Gl->GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log = GlInfoLog(program, Gl->GetProgramiv, Gl->GetProgramInfoLog);
    Gl->DeleteProgram(program);
    return 0;
  }
  return program;
}

Bool GlProgram::create(CChar8 *vertex, CChar8 *pixel) {
  // The old program goes first, so after a failed create the object holds none.
  del();
  name_ = GlLinkProgram(vertex, pixel, log_);
  return name_ != 0;
}

void GlProgram::del() {
  // Without a call table the name is only dropped.
  if (name_ && Gl) Gl->DeleteProgram(name_);
  name_ = 0;
}
}  // namespace XN
