#pragma once
// Shader parameters: the named constants that shaders read, one program-wide object per name
// however many shaders use it. A parameter keeps its value in the layout of the device's float4
// registers: register k occupies bytes 16k to 16k+15 of data, four floats x, y, z, w. The shader
// file that defines a parameter provides its data and its changed flag and keeps them for the
// parameter's life; a parameter only created by name has neither (gpuSize 0). Setters write into
// data and set the changed flag, which tells the techniques that use the parameter to upload it
// again. Main thread only, without locks; the table has its own lock for creation and lookup.
#include "base/Types.h"
#include "cache/Map.h"
#include "string/Str8.h"

namespace XN {
struct Vec;

class ShaderParam {
 public:
  Byte *data = nullptr;     // gpuSize bytes in register layout
  Int gpuSize = 0;          // bytes of data
  Byte *changed = nullptr;  // the changed flag: 1 after a setter, cleared by an upload

  // Writes v into floats 0 to 2 of register index and marks the parameter changed; nothing
  // (not even the mark) when data ends before them or index is negative.
  void set(const Vec &v, Int index);
};

// The program-wide table of shader parameters by name. Names compare case-sensitively, byte by
// byte; parameters never move and stay for the program's life.
extern Map<Str8, ShaderParam> ShaderParams;

// The parameter of that name; null when the table has none. Never creates one.
ShaderParam *FindShaderParam(CChar8 *name);
}  // namespace XN
