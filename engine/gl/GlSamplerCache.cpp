/*
 * Keeps a list of sampler descriptions with their GL names. get searches it by comparing bytes and
 * makes an object only when no entry matches, so callers share names and must not change the
 * states of one they were given.
 */
#include "gl/GlSamplerCache.h"

#include <cstring>

#include "gl/GlCalls.h"
#include "gl/GlSamplerUnits.h"

namespace XN {
// No GL call is made here; clear is what deletes the objects.
GlSamplerCache::~GlSamplerCache() { entries_.del(); }

UInt GlSamplerCache::get(const GlSamplerDesc &desc) {
  for (const Entry &e : entries_)
    if (!std::memcmp(&e.desc, &desc, sizeof(desc))) return e.name;
  UInt name = 0;
  Gl->GenSamplers(1, &name);
  Gl->SamplerParameteri(name, GL_TEXTURE_MIN_FILTER, GLint(desc.minFilter));
  Gl->SamplerParameteri(name, GL_TEXTURE_MAG_FILTER, GLint(desc.magFilter));
  Gl->SamplerParameteri(name, GL_TEXTURE_WRAP_S, GLint(desc.wrap[0]));
  Gl->SamplerParameteri(name, GL_TEXTURE_WRAP_T, GLint(desc.wrap[1]));
  Gl->SamplerParameteri(name, GL_TEXTURE_WRAP_R, GLint(desc.wrap[2]));
  // A new sampler object starts with GL's defaults, so from here on only states that differ are
  // sent: compare off, anisotropy 1, bias 0 and a zero border need no call.
  if (desc.compare) {
    Gl->SamplerParameteri(name, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    Gl->SamplerParameteri(name, GL_TEXTURE_COMPARE_FUNC, GLint(desc.compare));
  }
  if (desc.anisotropy > 1) Gl->SamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY, desc.anisotropy);
  if (desc.lodBias != 0) Gl->SamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc.lodBias);
  if (desc.border[0] != 0 || desc.border[1] != 0 || desc.border[2] != 0 || desc.border[3] != 0)
    Gl->SamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, desc.border);
  entries_.add({desc, name});
  return name;
}

void GlSamplerCache::clear() {
  for (const Entry &e : entries_)
    if (Gl) Gl->DeleteSamplers(1, &e.name);
  entries_.clear();
  GlSamplerUnitsClear();  // the names may come back for other samplers
}
}  // namespace XN
