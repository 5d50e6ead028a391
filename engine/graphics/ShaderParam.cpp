/*
 * Keeps shader constants in register layout and flags them as changed when they are written.
 * Single values go mostly through write, which checks the size guard, copies and marks, while the
 * array setters shorten their input to what fits. Structures are copied by records: define makes
 * the block, the caller fills translation, and optimize has to run before setStruct, which reads
 * only the merged records. An element view points into its base's block and uses the same flag, so
 * a write through the view also marks the base.
 */
#include "graphics/ShaderParam.h"

#include <cstring>

#include "services/ErrorExit.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "memory/Memory.h"
#include "memory/Sort.h"
#include "string/Str.h"

namespace XN {
namespace {
// An empty text may have no storage.
CChar8 *NameText(const Str8 &s) { return s.length() ? static_cast<CChar8 *>(s) : ""; }

Bool ShaderParamCreate(ShaderParam &param, const Str8 &name, Ptr) {
  param.name = name;
  return true;
}

// Compares rather than subtracts, so no pair of offsets can overflow the result.
Int CompareTranslationCpu(const ShaderTranslation &a, const ShaderTranslation &b) {
  return a.cpuOffset < b.cpuOffset ? -1 : a.cpuOffset > b.cpuOffset;
}

// Rounds up to whole words: a size of 5 moves 8 bytes, so both sides need room up to the next
// multiple of 4.
void CopyWords(Byte *dest, const Byte *src, Int size) { std::memcpy(dest, src, size_t((size + 3) / 4) * 4); }
}  // namespace

Int CompareShaderName(const Str8 &a, const Str8 &b) {
  Int c = std::strcmp(NameText(a), NameText(b));
  return c < 0 ? -1 : c > 0;
}

Map<Str8, ShaderParam> ShaderParams(64, CompareShaderName, ShaderParamCreate);

void ShaderParam::define(Int cpu_size, Int gpu_size, Int element_count) {
  del();  // a parameter defined again (or an element view made standalone) lets go of the old block
  cpuSize = cpu_size;
  gpuSize = gpu_size;
  elements = element_count;
  // With gpu_size 20 the aligned size is 32, which gives 2 registers and a block of 48 bytes.
  vec4s = Align16(gpu_size) / 16;
  data = static_cast<Byte *>(AllocZero(Align16(gpu_size) + 16));
  // The flag has its own allocation so that element views can share it by pointer.
  changed = static_cast<Byte *>(Alloc(1));
  *changed = 1;
}

void ShaderParam::del() {
  if (!elementView) {
    Free(data);
    Free(changed);
  }
  data = changed = nullptr;
  cpuSize = gpuSize = elements = vec4s = 0;
  // Clearing this lets define turn a former view into an owner whose block a later del frees.
  elementView = false;
  translation.del();
  optimized.del();
}

// guard is the gpuSize the value requires; 0 accepts a parameter of any size that has data.
void ShaderParam::write(Long offset, CPtr src, Int bytes, Long guard) {
  if (!data || offset < 0 || gpuSize < guard) return;
  std::memcpy(data + offset, src, size_t(bytes));
  mark();
}

void ShaderParam::set(Flt v) { write(0, &v, 4, 0); }
void ShaderParam::set(Int v) { set(Flt(v)); }
void ShaderParam::set(Bool v) { set(Flt(v ? 1 : 0)); }
void ShaderParam::set(const Vec2 &v) { write(0, &v, 8, 0); }
void ShaderParam::set(const VecI2 &v) { set(Vec2(Flt(v.x), Flt(v.y))); }
void ShaderParam::set(const Vec &v) { write(0, &v, 12, 0); }
void ShaderParam::set(const VecI &v) { set(Vec(Flt(v.x), Flt(v.y), Flt(v.z))); }
void ShaderParam::set(const Vec4 &v) { setRaw16(&v); }
void ShaderParam::set(const VecI4 &v) { set(Vec4(Flt(v.x), Flt(v.y), Flt(v.z), Flt(v.w))); }
void ShaderParam::set(const Color &c) {
  const Flt k = 1.0f / 255;
  set(Vec4(c.r * k, c.g * k, c.b * k, c.a * k));
}
// A defined parameter holds 16 bytes (a view may hold less: its block has the slack).
void ShaderParam::setRaw16(CPtr bytes) { write(0, bytes, 16, 0); }

// The index is widened before multiplying, so a large one cannot wrap around the guard, and a
// negative one gives a negative offset that write refuses. Index 2 writes bytes 32 to 43 and needs
// gpuSize 44.
void ShaderParam::set(const Vec &v, Int index) { write(Long(index) * 16, &v, 12, Long(index) * 16 + 12); }
void ShaderParam::set(const Vec4 &v, Int index) { write(Long(index) * 16, &v, 16, Long(index) * 16 + 16); }

void ShaderParam::set(const Matrix3 &m) {
  // 44 is where the last copy ends: two full registers and 12 bytes of the third.
  if (!data || gpuSize < 44) return;
  const Flt rows[3][3] = {{m.x.x, m.y.x, m.z.x}, {m.x.y, m.y.y, m.z.y}, {m.x.z, m.y.z, m.z.z}};
  for (Int r = 0; r < 3; r++) std::memcpy(data + r * 16, rows[r], 12);
  mark();
}
void ShaderParam::set(const Matrix &m) {
  GpuMatrix g(m);
  write(0, &g, 48, 48);
}
void ShaderParam::set(const Matrix4 &m) {
  // Each register gathers one component of x, y, z and pos, so pos.x lands in bytes 12 to 15.
  const Vec4 columns[4] = {{m.x.x, m.y.x, m.z.x, m.pos.x}, {m.x.y, m.y.y, m.z.y, m.pos.y},
                           {m.x.z, m.y.z, m.z.z, m.pos.z}, {m.x.w, m.y.w, m.z.w, m.pos.w}};
  write(0, columns, 64, 64);
}
void ShaderParam::set(const GpuMatrix &m, Int slot) { write(Long(slot) * 48, &m, 48, Long(slot) * 48 + 48); }
void ShaderParam::set(const Matrix &a, const Matrix &b) { set(a, b, 0); }
void ShaderParam::set(const Matrix &a, const Matrix &b, Int slot) {
  GpuMatrix g;
  g.fromMul(a, b);
  set(g, slot);
}

void ShaderParam::setPrefix(CPtr src, Long bytes) {
  if (!data) return;
  if (bytes > gpuSize) bytes = gpuSize;
  // Dropping the odd bytes keeps CopyWords from rounding up past the limit: 50 bytes copy 48.
  if (bytes > 0) CopyWords(data, static_cast<const Byte *>(src), Int(bytes & ~3LL));
  mark();
}
void ShaderParam::setArray(const GpuMatrix *m, Int n) { setPrefix(m, Long(n) * 48); }
void ShaderParam::setMatrices(const Matrix *m, Int n) {
  if (!data) return;
  // A matrix that fits only in part is left out: gpuSize 100 takes two.
  Int count = n < gpuSize / 48 ? n : gpuSize / 48;
  for (Int i = 0; i < count; i++) {
    GpuMatrix g(m[i]);
    std::memcpy(data + Long(i) * 48, &g, 48);
  }
  mark();
}
void ShaderParam::setArray(const Vec4 *v, Int n) { setPrefix(v, Long(n) * 16); }
void ShaderParam::setArray(const Vec *v, Int n) {
  if (!data) return;
  // The last vector needs 12 bytes, not 16, hence the added 4: gpuSize 44 gives 48 / 16 = 3
  // vectors.
  Int count = n < (gpuSize + 4) / 16 ? n : (gpuSize + 4) / 16;
  for (Int i = 0; i < count; i++) std::memcpy(data + Long(i) * 16, &v[i], 12);
  mark();
}

// src must be readable up to the end of its furthest record, rounded up to a whole word.
void ShaderParam::setStruct(CPtr src) {
  if (!data) return;
  mark();
  const Byte *from = static_cast<const Byte *>(src);
  for (Int i = optimized.elms() - 1; i >= 0; i--) {
    const ShaderTranslation &t = optimized[i];
    CopyWords(data + t.gpuOffset, from + t.cpuOffset, t.size);
  }
}

void ShaderParam::setConditional(Flt v) {
  if (!data || std::memcmp(data, &v, 4) == 0) return;
  std::memcpy(data, &v, 4);
  mark();
}
void ShaderParam::setConditional(const Vec2 &v) {
  if (!data) return;
  const Flt *f = reinterpret_cast<const Flt *>(data);
  // Compared as floats, so a NaN on either side leads to a write.
  if (f[0] == v.x && f[1] == v.y) return;
  std::memcpy(data, &v, 8);
  mark();
}
void ShaderParam::setConditional(const Vec &v) {
  if (!data) return;
  const Flt *f = reinterpret_cast<const Flt *>(data);
  if (f[0] == v.x && f[1] == v.y && f[2] == v.z) return;
  std::memcpy(data, &v, 12);
  mark();
}

void ShaderParam::optimize() {
  optimized = translation;
  // Merging looks only at adjacent records, so they must be in cpuOffset order first.
  Sort(optimized.data(), optimized.elms(), Int(sizeof(ShaderTranslation)), ElmCompare(CompareTranslationCpu));
  Int count = optimized.elms();
  // Going backwards, a record has already absorbed its followers when it is tested against its
  // predecessor. As (cpu, gpu, size), the records (0, 0, 4), (4, 4, 4), (8, 16, 4) become (0, 0,
  // 8), (8, 16, 4): the last stays apart because its gpuOffset leaves a gap.
  for (Int i = count - 1; i >= 1; i--) {
    ShaderTranslation &p = optimized[i - 1];
    const ShaderTranslation &c = optimized[i];
    if (p.cpuOffset + p.size == c.cpuOffset && p.gpuOffset + p.size == c.gpuOffset) {
      p.size += c.size;
      std::memmove(&optimized[i], &optimized[i] + 1, size_t(count - i - 1) * sizeof(ShaderTranslation));
      count--;
    }
  }
  optimized.setNum(count);
}

void ShaderParam::setElementOf(const ShaderParam &base, Int i) {
  if (elementView || base.elements < 1 || i < 0 || i >= base.elements || !base.data) return;
  if (base.translation.elms() % base.elements) ErrorExit("Shader Mod");
  Int n = base.translation.elms() / base.elements;
  del();
  elementView = true;
  cpuSize = base.cpuSize / base.elements;
  data = base.data;
  changed = base.changed;
  translation.setNum(n);
  // Each element owns a run of n consecutive records: with 6 records and 3 elements, element 1
  // takes records 2 and 3.
  for (Int r = 0; r < n; r++) translation[r] = base.translation[i * n + r];
  if (n) {
    // The element's first record becomes the origin of both layouts, so setStruct on the view
    // takes one packed element. Records at gpuOffset 32 and 48 move data by 32 and become 0 and
    // 16.
    Int g = translation[0].gpuOffset, c = translation[0].cpuOffset;
    data += g;
    for (ShaderTranslation &t : translation) {
      t.gpuOffset -= g;
      t.cpuOffset -= c;
    }
  }
  optimize();
  // Measured to the furthest record end without rounding to registers: a single 12-byte record
  // gives 12, which passes the indexed Vec guard at index 0 but not the Vec4 one.
  gpuSize = 0;
  for (const ShaderTranslation &t : optimized)
    if (t.gpuOffset + t.size > gpuSize) gpuSize = t.gpuOffset + t.size;
}
}  // namespace XN
