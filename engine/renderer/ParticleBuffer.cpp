/*
 * Keeps a batch of particles as quads in GPU memory so that later frames can redraw it without
 * another upload. create resets the palette choice, motion variant and glow, so these are set
 * after it; set then uploads the particles, and draw submits them only while the renderer is in
 * the matching stage. A failed set runs del, which drops the image and those settings too, so draw
 * shows nothing until both an image and particles are given again.
 */
#include "renderer/ParticleBuffer.h"

#include "animation/Particles.h"
#include "graphics/Display.h"
#include "graphics/GpuDraw.h"
#include "renderer/ParticleTechniques.h"
#include "renderer/ParticleVertex.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/VtxInd.h"
#include "image/LockMode.h"
#include "shader/MainShader.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
// Vertices the shared quad indices reach.
constexpr Int ParticleSharedVertices = 65536;
}  // namespace

void ParticleBuffer::del() {
  image.clear();
  vb_.del();
  ib_.del();
  motion_variant = 1;
  glow = 0;
  palette_ = false;
  palette_index_ = 0;
  count_ = max_ = 0;
  render_mode_ = PARTICLE_STAGE_BLEND;
}

void ParticleBuffer::create(const ImagePtr &image) {
  del();
  this->image = image;
  deriveRenderMode();
}

void ParticleBuffer::deriveRenderMode() {
  render_mode_ = !palette_ ? PARTICLE_STAGE_BLEND : palette_index_ ? PARTICLE_STAGE_PALETTE1 : PARTICLE_STAGE_PALETTE;
}

void ParticleBuffer::palette(Bool on) {
  palette_ = on;
  deriveRenderMode();
}

void ParticleBuffer::paletteIndex(Byte index) {
  palette_index_ = index;
  deriveRenderMode();
}

Int ParticleBuffer::renderMode() const { return D.colorPaletteAllow ? render_mode_ : PARTICLE_STAGE_BLEND; }

// max_ is raised before anything can fail; set answers a false result with del, which puts it back
// to 0.
Bool ParticleBuffer::grow(Int n) {
  max_ = n;
  if (!vb_.create(Int(sizeof(VtxBilb)), n * 4, false, false)) return false;
  if (Long(n) * 4 <= ParticleSharedVertices) {
    ib_.del();
    return true;
  }
  if (!ib_.create(n * 6, false, false, nullptr, false)) return false;
  auto *ind = reinterpret_cast<UInt *>(ib_.lock(LOCK_WRITE));
  if (!ind) return false;
  for (Int q = 0; q < n; q++, ind += 6) {
    UInt v = UInt(q) * 4;
    // The two triangles share the diagonal between corners 1 and 3: for q = 2, v is 8 and the
    // indices are 8, 9, 11 and 11, 9, 10.
    ind[0] = v, ind[1] = v + 1, ind[2] = v + 3, ind[3] = v + 3, ind[4] = v + 1, ind[5] = v + 2;
  }
  ib_.unlock();
  return true;
}

void ParticleBuffer::set(const ParticleInput *particles, Int num) {
  const Int n = num > 0 && particles ? num : 0;
  // More than the 32-bit vertex count can address is refused.
  if (Long(n) * 6 > 0x7FFFFFFF) return del();
  // A count within max_ reuses the buffers, and zero particles leaves them allocated for the next
  // call.
  if (n > max_ && !grow(n)) return del();
  count_ = n;
  if (!n) return;
  auto *v = reinterpret_cast<VtxBilb *>(vb_.lock(LOCK_WRITE));
  if (!v) return del();
  for (Int i = 0; i < n; i++, v += 4) {
    const ParticleInput &p = particles[i];
    ParticleCorners(v, p.pos, p.vel, p.angle, p.radius, p.color);
  }
  vb_.unlock();
}

void ParticleBuffer::draw() const {
  if (!image || !count_) return;
  const Int stage = renderMode();
  if (Renderer.modeGet() != stage) return;
  const Bool palette_stage = stage != PARTICLE_STAGE_BLEND;
  const Bool soft = ParticlesSoftNow();
  ShaderTech *tech = ParticleTech(ParticleTechIndex(palette_stage, soft, motion_variant, false, 0));
  if (!tech) return;
  ParticleStateSet(palette_stage, soft, glow, *image);
  D.depth(true);
  D.depthWrite(false);
  D.cull(false);
  if (MainShader.col) MainShader.col->image = image.get();
  tech->begin();
  D.vtxDecl(&VtxInd::decls[VTX_BILB]);
  GpuStream(&vb_, Int(sizeof(VtxBilb)));
  // An own list built for a larger count still serves a smaller one, since the draw takes just its
  // first count_ * 2 triangles.
  GpuIndices(ib_.indNum ? &ib_ : &QuadIndexes);
  GpuDrawIndexed(PRIM_TRIANGLE_LIST, 0, count_ * 2);
  RestoreSamplerStates();
}
}  // namespace XN
