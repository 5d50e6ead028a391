#pragma once
// GlSamplerCache: one GL sampler object per whole sampler description (filters, wraps,
// anisotropy, depth compare, level-of-detail bias, border colour), made the first time the
// description is asked for. Main thread only.
#include "base/Types.h"
#include "memory/Memc.h"

namespace XN {
struct GlSamplerDesc {
  UInt minFilter = 0x2703;  // GL_LINEAR_MIPMAP_LINEAR
  UInt magFilter = 0x2601;  // GL_LINEAR
  UInt wrap[3] = {0x2901, 0x2901, 0x2901};  // s, t, r: GL_REPEAT
  UInt compare = 0;         // 0: no depth compare, else the compare function (GL_LEQUAL ...)
  Flt anisotropy = 1;       // 1: off
  Flt lodBias = 0;
  Flt border[4] = {0, 0, 0, 0};
};
static_assert(sizeof(GlSamplerDesc) == 12 * 4, "compared as bytes: no padding");

class GlSamplerCache {
 public:
  ~GlSamplerCache();
  // The sampler object of desc.
  UInt get(const GlSamplerDesc &desc);
  // Deletes every sampler (needs the table in use; without one the names are dropped).
  void clear();
  Int samplers() const { return entries_.elms(); }

 private:
  struct Entry {
    GlSamplerDesc desc;
    UInt name;
  };
  Memc<Entry> entries_;
};
}  // namespace XN
