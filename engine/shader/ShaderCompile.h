#pragma once
// The shader compiler: builds a shader file ("SHDR", shader/ShaderFile.h) holding GLSL 330 from
// a technique manifest (shader/ShaderManifest.h), the GLSL source it names and the parameter
// declarations the source includes (shader/ShaderDecl.h). The build runs it through the tool
// tools/ShaderCompiler.cpp; neither program calls it.
//
// Source convention. A source holds every entry of the file in its own conditional section:
// the vertex stage of a technique with entry E is preprocessed with VS and VS_E defined, the
// pixel stage with PS and PS_E, both with MODEL (SM_GL), the caller's macros and the
// technique's defines; the section defines main() and its own inputs and outputs. The compiler
// writes in front of each stage: the version line; the defines the stage's text names; the
// attribute locations ATTR_POSITION, ATTR_COLOR, ATTR_TEXCOORD0 ... (the usage's location,
// graphics/VtxDecl.h); VARY(n), which declares a
// varying at location n ("out" in the vertex stage, "in" in the pixel stage, matched by
// location as Direct3D matches TEXCOORDn); the register block of the stage ("VS_Regs", 256
// vec4, or "PS_Regs", 224 vec4); for every parameter the stage uses a macro rebuilding it from
// its registers (a float4x3 becomes a mat3x4 of three registers, used as vec4(p, 1) * M), where
// an array's "Name[index]" becomes a call of a function reading that one element from its
// registers and the macro is written only when the array is also named without an index; the
// sampler uniforms the stage uses. When the declarations hold "ClipPlane", every vertex stage
// ends with gl_ClipDistance[0] = dot(gl_Position, ClipPlane).
//
// Per technique: registers are given in declaration order to the parameters the stage's
// preprocessed text names, sampler stages likewise (pixel 0-15, vertex 257 on); identical texts
// are stored once; every vertex and pixel pair is compiled and linked by the installed shader
// device (llvmpipe in the tool); techniques are sorted by name; every declared parameter and
// sampler is written.
//
// Failure: ShaderCompile gives false with the reason in messages (the preprocessor's and the
// driver's texts, registers beyond 256 vertex or 224 pixel, a parameter too big for a shader
// file). A parameter declared twice, a technique listed twice, a sampler stage past its range
// and a used int or bool parameter stop the program, as the effect compiler's reflection did.
// No partial file is left. Runs on the thread that owns the shader device.
#include "memory/Memc.h"
#include "memory/Memp.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
struct ShaderMacro {
  Str8 name, definition;
};

// Compiles the manifest src into the shader file dest for the shader model (SHADER_MODEL); this
// build compiles the OpenGL models only. placeholders, when given, receives the names of the
// techniques the manifest marks as placeholders.
Bool ShaderCompile(const Str &src, const Str &dest, Int model, const Memp<ShaderMacro> &macros = {}, Str *messages = nullptr,
                   Memc<Str8> *placeholders = nullptr);
// The same, stopping the program on failure: "Can't compile DX10+ Shaders when not using DX10+
// engine version", "Can't compile DirectX 9 Shaders when not using DirectX 9 engine version",
// else "Error compiling shader\n\"src\"\nto file\n\"dest\"." and, when there were messages,
// "\n\nCompilation Messages:\n" and them.
void ShaderCompileFile(const Str &src, const Str &dest, Int model, const Memp<ShaderMacro> &macros = {});
}  // namespace XN
