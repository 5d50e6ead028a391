#pragma once
// Shader parameters: the named constants that shaders read, one program-wide object per name
// however many shader files and techniques use it (the map ShaderParams, "Shader Constants
// Map"). A parameter keeps its value in the layout of the device's float4 registers: register
// k occupies bytes 16k to 16k+15 of data, four floats x, y, z, w. Matrices are stored by
// column (register c holds column c); the packed (CPU) layout of structures and arrays reaches
// the register layout through the translation records the shader compiler made.
//
// Ownership: the first shader file that defines a parameter (define) gives it data and a
// changed flag, which the parameter frees at its end; an element view (setElementOf) shares
// both with its base and frees neither. A parameter only created by name has neither
// (cpuSize 0): every setter writes nothing into it.
//
// Setters set the changed flag to 1 and write into data; an upload by a technique clears the
// flag. Guarded setters write nothing (and do not mark) when the parameter is too small.
// Main thread only, without locks; the map has its own lock for creation and lookup. Parameters
// never move and stay for the program's life.
#include "base/Types.h"
#include "cache/Map.h"
#include "memory/Mems.h"
#include "string/Str8.h"

namespace XN {
struct Vec;
struct VecI;
struct Vec2;
struct VecI2;
struct Vec4;
struct VecI4;
struct Color;
struct Matrix3;
struct Matrix;
struct Matrix4;
struct GpuMatrix;

// One copy record: size bytes from cpuOffset of the packed value to gpuOffset of data, moved as
// whole 4-byte words ((size + 3) / 4 of them).
struct ShaderTranslation {
  Int cpuOffset, gpuOffset, size;
};
static_assert(sizeof(ShaderTranslation) == 12);

class ShaderParam {
 public:
  Byte *data = nullptr;      // gpuSize bytes in register layout
  Int cpuSize = 0;           // bytes of the packed value; 0: no shader file defined it yet
  Int gpuSize = 0;           // bytes in registers (at least 16 once defined)
  Int elements = 0;          // array length; 0 for a parameter that is not an array
  Int vec4s = 0;             // registers an upload of the whole parameter sends
  Byte *changed = nullptr;   // the changed flag
  Bool elementView = false;  // shares data and changed with its base
  Mems<ShaderTranslation> translation;  // in the order the compiler made them
  Mems<ShaderTranslation> optimized;    // sorted by cpuOffset, contiguous neighbours merged
  Str8 name;

  ShaderParam() = default;
  ~ShaderParam() { del(); }
  ShaderParam(const ShaderParam &) = delete;
  ShaderParam &operator=(const ShaderParam &) = delete;

  // Defines an empty parameter: the sizes, vec4s = Align16(gpu_size) / 16, data zero-filled and
  // the changed flag set. The block has 16 bytes of slack past Align16(gpu_size), so a 16-byte
  // setter on an element view near the end never writes outside it. The translations are the
  // caller's (then optimize).
  void define(Int cpu_size, Int gpu_size, Int elements);
  // Frees data and the flag (unless a view) and empties the parameter but for its name.
  void del();

  void set(Flt v);
  void set(Int v);
  void set(Bool v);
  void set(const Vec2 &v);
  void set(const VecI2 &v);
  void set(const Vec &v);
  void set(const VecI &v);
  void set(const Vec4 &v);
  void set(const VecI4 &v);
  void set(const Color &c);  // r, g, b, a each times 1/255
  void setRaw16(CPtr bytes);  // 16 bytes (a Vec4, a Rect) to bytes 0-15
  void set(const Vec &v, Int index);   // floats 4i to 4i+2; guard gpuSize >= 16i + 12
  void set(const Vec4 &v, Int index);  // floats 4i to 4i+3; guard gpuSize >= 16i + 16
  void set(const Matrix3 &m);          // register r = (x[r], y[r], z[r]), w untouched; guard 44
  void set(const Matrix &m);           // GpuMatrix form; guard 48
  void set(const Matrix4 &m);          // register r = column r; guard 64
  void set(const GpuMatrix &m, Int slot);                       // at byte 48i; guard 48i + 48
  void set(const Matrix &a, const Matrix &b);                   // GpuMatrix::fromMul(a, b); guard 48
  void set(const Matrix &a, const Matrix &b, Int slot);         // the same at byte 48i
  void setArray(const GpuMatrix *m, Int n);  // min(48n, gpuSize) bytes; marks even for n = 0
  void setMatrices(const Matrix *m, Int n);  // GpuMatrix i at 48i for i < min(n, gpuSize / 48)
  void setArray(const Vec4 *v, Int n);       // min(16n, gpuSize) bytes
  void setArray(const Vec *v, Int n);        // vector i at 4i for i < min(n, (gpuSize + 4) / 16)
  // Copies the packed value through optimized, last record first.
  void setStruct(CPtr src);
  // Write and mark only when the stored value differs (bit patterns: -0.0 differs from 0.0, a
  // NaN always differs).
  void setConditional(Flt v);
  void setConditional(const Vec2 &v);
  void setConditional(const Vec &v);

  // Rebuilds optimized from translation.
  void optimize();
  // Turns this empty parameter into the view of element i of the array base: data at the
  // element's first register, the element's records, gpuSize up to its last record. Nothing when
  // this is a view already, or base is not an array or i is not one of its elements. Stops the
  // program with "Shader Mod" when base's record count is not a multiple of its elements.
  void setElementOf(const ShaderParam &base, Int i);

 private:
  // bytes from src at offset and mark, when the parameter has data, offset is not negative and
  // gpuSize is at least guard.
  void write(Long offset, CPtr src, Int bytes, Long guard);
  // The first min(bytes, gpuSize) bytes from src in whole words; marks also for none.
  void setPrefix(CPtr src, Long bytes);
  void mark() { *changed = 1; }
};

// The order of shader names (parameters, images, techniques): case-sensitive, byte by byte.
Int CompareShaderName(const Str8 &a, const Str8 &b);

// The program-wide table of shader parameters by name; a parameter created by lookup only has
// its name.
extern Map<Str8, ShaderParam> ShaderParams;

// The parameter of that name. A name base + "[" + i + "]..." the table lacks becomes the view of
// element i of the array base (made in the table) when base has more than i elements; null in
// every other case, and for a base name of 1024 characters or more (shader/ShaderLookup.cpp).
ShaderParam *FindShaderParam(CChar8 *name);
}  // namespace XN
