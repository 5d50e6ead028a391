#include "graphics/ShaderParam.h"

#include <cstring>

#include "math/Vec.h"

namespace XN {
namespace {
// An empty text may have no storage.
CChar8 *Text(const Str8 &s) { return s.length() ? static_cast<CChar8 *>(s) : ""; }
// Byte order of the names (strcmp compares the bytes unsigned).
Int CompareName(const Str8 &a, const Str8 &b) {
  Int c = std::strcmp(Text(a), Text(b));
  return c < 0 ? -1 : c > 0;
}
}  // namespace

Map<Str8, ShaderParam> ShaderParams(64, CompareName);

void ShaderParam::set(const Vec &v, Int index) {
  if (index < 0 || gpuSize < Long(index) * 16 + 12) return;
  std::memcpy(data + Long(index) * 16, &v, sizeof(v));
  *changed = 1;
}

ShaderParam *FindShaderParam(CChar8 *name) { return ShaderParams.find(Str8(name)); }
}  // namespace XN
