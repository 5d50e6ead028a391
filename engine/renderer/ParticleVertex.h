#pragma once
// The particle quads as the particle techniques read them: four vertices of one point each, all
// alike but for the corner code (corners 0 to 3: 0xFF00, 0xFFFF, 0x00FF and 0 as a 32-bit word,
// the texture corner as two normalised bytes), the velocity and the angle (wrapped into
// [0, 2 pi)) as half floats. The plain form is VtxBilb (32 bytes), the framed form VtxBilbFrame
// (36 bytes, the frame number last), the immediate vertex types VTX_BILB and VTX_BILB_FRAME.
// Shared by Particles::draw and ParticleBuffer. Main thread.
#include "graphics/VtxFormats.h"

namespace XN {
class Image;

// The angle in [0, 2 pi).
Flt ParticleAngle(Flt angle);
// The four corners of one particle.
void ParticleCorners(VtxBilb v[4], const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color);
void ParticleCorners(VtxBilbFrame v[4], const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color, Flt frame);
// One quad into the immediate stream of the type ParticleTechBind set; nothing without room.
void ParticleQuadWrite(Bool framed, const Vec &pos, const Vec &vel, Flt angle, Flt radius, const Color &color, Flt frame);
// The state of a batch of particles: the technique of the table (palette or blend stage, soft,
// motion variant, framed with the display's frame setting), the blend stage's alpha mode 8 with
// the factor (0, 0, 0, glow) (a glow marks glow as drawn for the frame) or the palette stages'
// mode 3, the identity matrix, no depth writes, the image and its size, "ParticleFrames" for
// framed images, and the immediate stream's vertex type in quads.
void ParticleTechBind(Bool palette_stage, Bool soft, Byte motion_variant, Byte glow, Bool framed, Int frames_x, Int frames_y, const Image &image);
// The blending, matrix, image size and (soft) the scene's linear depth as "Pos" of a batch,
// without the immediate stream (ParticleBuffer draws its own).
void ParticleStateSet(Bool palette_stage, Bool soft, Byte glow, const Image &image);
}  // namespace XN
