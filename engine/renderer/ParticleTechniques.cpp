/*
 * Turns the choices for a particle batch into one table index, and splits that index again to find
 * the technique or its name. Packing and splitting must agree on the strides 12, 6, 2 and 1.
 */
#include "renderer/ParticleTechniques.h"

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// The table's dimensions of an index: palette, soft, frames (0 plain, 1 framed, 2 blended), motion.
struct ParticleTechParts {
  Int p, s, a, m;
};
// Undoes ParticleTechIndex: 17 splits into p 1, s 0, a 8 % 3 = 2 and m 1, which ParticleTechName
// spells ParticleTexPAAM.
ParticleTechParts ParticleTechSplit(Int index) { return {index / 12, index / 6 % 2, index / 2 % 3, index % 2}; }
}  // namespace

Int ParticleTechIndex(Bool palette, Bool soft, Int motion_variant, Bool framed, Int frame_setting) {
  Int index = (palette ? ParticleTechPalette : ParticleTechBlend) + (soft ? 6 : 0) + (motion_variant > 0 ? 1 : 0);
  if (framed) index += 2 + 2 * (frame_setting > 0 ? 1 : 0);
  return index;
}

Str8 ParticleTechName(Int index) {
  if (index < 0 || index >= ParticleTechCount) return Str8();
  ParticleTechParts t = ParticleTechSplit(index);
  Str8 name("ParticleTex");
  if (t.p) name += "P";
  if (t.s) name += "S";
  if (t.a) name += t.a == 2 ? "AA" : "A";
  if (t.m) name += "M";
  return name;
}

ShaderTech *ParticleTech(Int index) {
  // The range check also keeps the four subscripts below inside the array.
  if (index < 0 || index >= ParticleTechCount || !MainShader.shader) return nullptr;
  ParticleTechParts t = ParticleTechSplit(index);
  return MainShader.particleTex[t.p][t.s][t.a][t.m];
}

Bool ParticlesSoftNow() { return D.particlesSoft && Renderer.linearDepth.data(); }

Int ParticleFrameSetting() { return D.particlesVariant ? 1 : 0; }
}  // namespace XN
