#pragma once
// ShaderFile: the "SHDR" shader file. Little-endian: magic "SHDR", version i32 0, reserved
// var-uint 0; the parameter records (name, cpuSize, gpuSize, elements as i32, the translation
// records, a has-data byte and, when 1, gpuSize bytes of the default value in register layout);
// the image names; the vertex and then pixel shader texts (var-uint size and bytes each; GLSL
// here); the technique records (name, vertex and pixel index, image bindings as stage and name,
// vertex then pixel constant bindings as parameter name, first register, register count and byte
// offset). Arrays of two or more elements store the records of element 0 once with u16 GPU and
// CPU strides and a u16 record count per element.
//
// load merges the file's parameters into ShaderParams: the first file defines a parameter, later
// ones must define it identically, else the program stops with the ShaderParamMismatch text.
// Every record is checked against the parameter's sizes and the register files before it is
// used: a damaged file gives false (the "Shader" cache then reports it as not loadable), never
// memory use outside the parameter. A sampler stage above 260 stops the program with "Texture
// index: N, is too big"; a constant naming a parameter no file defined with "Shader Technique
// refers to non existing constant". Parameters and image slots a file names are created in the
// maps also when its load fails.
//
// save writes a file from the compiler's tables through a sibling "path@new" renamed over path
// (FileReplace.h); false, with the previous file kept and no sibling left, when the file cannot
// be written, path is a read-only file, or an array's strides, records per element or element
// layout do not fit the stored form (it would read back differently).
//
// Threads: load runs on the thread that asks the cache (the parameter section under the
// ShaderParams lock), also while the main thread draws: loading into an empty Shader reads none
// of the drawing's state. save runs on any thread.
#include "cache/Map.h"
#include "memory/Mems.h"
#include "string/Str.h"
#include "string/Str8.h"

namespace XN {
class Shader;
class ShaderParam;
class ShaderTech;
struct ShaderCode;

struct ShaderFile {
  // Empties shader (Shader::del) and reads MainShader.path + name into it; false (shader empty)
  // when the file cannot be opened or is not a valid shader file.
  static Bool load(Shader &shader, const Str &name);
  static Bool save(const Str &path, const Map<Str8, ShaderParam> &params, const Mems<Str8> &images, const Mems<ShaderCode> &vs,
                   const Mems<ShaderCode> &ps, const Mems<ShaderTech> &techs);
};

// Stops the program: the parameter of a file differs from the one already defined.
[[noreturn]] void ShaderParamMismatch(const Str &param, const Str &file);
}  // namespace XN
