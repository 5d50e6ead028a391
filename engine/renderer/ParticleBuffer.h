#pragma once
// ParticleBuffer: quads of caller-given particles kept in a vertex buffer of its own and drawn
// with one call in the renderer stage of its render mode (the blend stage, or palette stage 0 or
// 1). set uploads once and reuses the buffer while the count does not grow; up to 65536
// vertices (16384 particles) the renderer's shared quad indices serve, beyond it the buffer
// builds its own 32-bit index list of the same quads. A buffer or index list that cannot be
// made or locked empties the object (del). Main thread.
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "image/ImagePtr.h"
#include "math/Color.h"
#include "math/Vec.h"

namespace XN {
// The record a caller hands to ParticleBuffer::set (36 bytes).
struct ParticleInput {
  Vec pos, vel;
  Flt radius;
  Color color;
  Flt angle;
};
static_assert(sizeof(ParticleInput) == 36);

class ParticleBuffer {
 public:
  Byte motion_variant = 1, glow = 0;
  ImagePtr image;

  ParticleBuffer() = default;
  ParticleBuffer(const ParticleBuffer &) = delete;
  ParticleBuffer &operator=(const ParticleBuffer &) = delete;
  ~ParticleBuffer() { del(); }

  // Releases the image, frees both buffers and every field to its default.
  void del();
  // del, then the image; the stage derived.
  void create(const ImagePtr &image);
  // num quads (negative counts as 0) of plain particle vertices.
  void set(const ParticleInput *particles, Int num);
  // The buffer in the current renderer stage when it is this buffer's; nothing without an image
  // or particles.
  void draw() const;

  void palette(Bool on);
  void paletteIndex(Byte index);  // stored as given; any non-zero index draws in palette stage 1
  Bool palette() const { return palette_; }
  Byte paletteIndex() const { return palette_index_; }
  // render_mode when the renderer takes palette stages, else the blend stage 9.
  Int renderMode() const;
  Int renderModeStored() const { return render_mode_; }
  Int count() const { return count_; }
  Int max() const { return max_; }
  const VertexBuffer &vertices() const { return vb_; }
  // Its own 32-bit indices (empty while the shared quad indices serve).
  const IndexBuffer &ownIndices() const { return ib_; }

 private:
  Bool palette_ = false;
  Byte palette_index_ = 0;
  Int count_ = 0, max_ = 0, render_mode_ = 9;
  VertexBuffer vb_;
  IndexBuffer ib_;

  void deriveRenderMode();
  Bool grow(Int n);
};
}  // namespace XN
