// Particles: the "PRTC" file. Version 0 is an empty object; version 1 holds the settings in
// file order, the particles (or only their count), the two images as compact identifiers and the
// shape record.
#include "animation/Particles.h"
#include "cache/CacheRef.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "platform/PathSplit.h"
#include "string/Str.h"

namespace XN {
namespace {
constexpr UInt ParticlesMagic = 0x43545250;  // "PRTC"
constexpr Int ParticleRecordBytes = Int(sizeof(Particle));

// Every field of the settings written and read by one list, so the two directions agree.
template <typename F, typename P> void ParticlesSettingsIO(F &f, P &p, Bool &palette, Byte &palette_index) {
  f.io(p.emit), f.io(p.motion_variant), f.io(palette), f.io(palette_index), f.io(p.inside_shape), f.io(p.glow);
  f.io(p.color);
  f.io(p.smooth_fade), f.io(p.source_kind);
  f.io(p.radius), f.io(p.radius_random), f.io(p.radius_growth), f.io(p.wobble_range), f.io(p.wobble_speed), f.io(p.life), f.io(p.life_random);
  f.io(p.follow), f.io(p.damping), f.io(p.spin_random), f.io(p.velocity_random);
  f.io(p.velocity), f.io(p.acceleration);
  f.io(p.matrix);
  f.io(p.emitter_life), f.io(p.emitter_time), f.io(p.fade);
  f.io(p.fade_in), f.io(p.fade_out), f.io(p.radius_scale), f.io(p.radius_scale_time);
  f.io(p.frames_x), f.io(p.frames_y);
  f.io(p.frame_speed), f.io(p.camera_offset);
}

struct ParticlesWriter {
  File &file;
  template <typename T> void io(const T &v) { file.put(v); }
};
// Bools read as any byte are kept as 0 or 1.
struct ParticlesBoolReader {
  File &file;
  void io(Bool &v) {
    Byte b = 0;
    file.get(b);
    v = b != 0;
  }
  template <typename T> void io(T &v) { file.get(v); }
};

Bool ReadParticleImage(File &f, ImagePtr &image, CChar *path) {
  Str name;
  f.getNameOrIDCompact(name);
  if (!f.ok()) return false;
  if (name.length()) image.require(name, path);
  return true;
}
}  // namespace

Bool Particles::save(File &f, Bool stored, CChar *path) const {
  f.putUInt(ParticlesMagic);
  if (!source_kind) {
    f.putVarUInt(0);
    return f.ok();
  }
  f.putVarUInt(1);
  Bool palette = palette_;
  Byte palette_index = palette_index_;
  ParticlesWriter writer{f};
  ParticlesSettingsIO(writer, *this, palette, palette_index);
  f.putByte(stored ? 1 : 0);
  f.putVarUInt(UInt(particles.elms()));
  if (stored) f.putN(particles.data(), particles.elms());
  if (!PutCacheRef(f, ImageCache, image.get(), path) || !PutCacheRef(f, ImageCache, palette_image.get(), path)) return false;
  return shape.save(f) && f.ok();
}

Bool Particles::load(File &f, CChar *path) {
  del();
  UInt version = 0;
  Bool ok = f.getUInt() == ParticlesMagic && (version = f.getVarUInt()) <= 1 && f.ok();
  if (ok && version == 1) {
    ParticlesBoolReader reader{f};
    ParticlesSettingsIO(reader, *this, palette_, palette_index_);
    Byte stored = f.getByte();
    UInt count = f.getVarUInt();
    // The count is checked against the bytes there (stored) or the limit before anything is made.
    ok = f.ok() && stored <= 1 && (stored ? Long(count) * ParticleRecordBytes <= f.left() : count <= UInt(ParticlesMaxCount));
    if (ok) {
      particles.setNum(Int(count));
      if (stored) {
        ok = f.getN(particles.data(), particles.elms());
        for (Particle &p : particles) p.zero[0] = p.zero[1] = 0;
      } else {
        for (Particle &p : particles) p = Particle{};
      }
    }
    ok = ok && ReadParticleImage(f, image, path) && ReadParticleImage(f, palette_image, path) && shape.load(f) && f.ok();
    if (ok) {
      palette_index_ = palette_index_ ? 1 : 0;
      // A grid of no frames is one frame.
      if (!frames_x) frames_x = 1;
      if (!frames_y) frames_y = 1;
      deriveRenderMode();
    }
  }
  if (!ok) del();
  return ok;
}

Bool Particles::save(const Str &name, Bool stored) const {
  File data;
  Str folder = PathParent(name, 1);
  if (!data.writeMem() || !save(data, stored, folder) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool Particles::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name, 1));
  del();
  return false;
}
}  // namespace XN
