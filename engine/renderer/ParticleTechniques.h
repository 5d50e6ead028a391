#pragma once
// The particle technique table: the main shader's 24 "ParticleTex" techniques in one index
// space. The blend stage's twelve start at ParticleTechBlend and the palette stages' at
// ParticleTechPalette; within a stage + 6 for soft particles (the scene's linear depth fades
// them where they meet geometry), + the motion variant (0 or 1: stretched along the velocity),
// and for framed images + 2 + 2 x the frame setting (0: one frame, 1: two frames blended).
// Index i names "ParticleTex" + "P" (palette) + "S" (soft) + "", "A" or "AA" (plain, framed,
// framed blended) + "M" (motion).
#include "base/Types.h"
#include "string/Str8.h"

namespace XN {
class ShaderTech;

constexpr Int ParticleTechBlend = 0, ParticleTechPalette = 12, ParticleTechCount = 24;

// The index of a choice; motion_variant and frame_setting above 1 count as 1.
Int ParticleTechIndex(Bool palette, Bool soft, Int motion_variant, Bool framed, Int frame_setting);
// The technique's name; empty outside the table.
Str8 ParticleTechName(Int index);
// The main shader's technique of the index; null outside the table or without the main shader.
ShaderTech *ParticleTech(Int index);
// Whether particles drawn now are soft: allowed by the display and the renderer has the scene's
// linear depth.
Bool ParticlesSoftNow();
// The frame setting of the display (1 when frames blend).
Int ParticleFrameSetting();
}  // namespace XN
