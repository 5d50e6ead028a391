// The constructor's defaults beyond the member initialisers, and the file form (PanelImageParams.h).
#include <algorithm>

#include "file/File.h"
#include "gui/PanelImageParams.h"

namespace XN {
namespace {
// Shared by every kind of record, so raising it would change the version of the layers, lights and
// sections along with the outer record.
constexpr UInt ParamsVersion = 0;

// One record's fields in file order, read or written by the same walk: Io reads into or writes
// from each field.
struct Reader {
  File &f;
  // ok() is needed besides the comparison, because the expected version is 0 and a value alone
  // does not show that it was really read.
  Bool version() { return f.getVarUInt() == ParamsVersion && f.ok(); }
  void flag(Bool &b) { b = f.getByte() != 0; }
  template <typename T> void value(T &v) { f.get(v); }
  void vec(Vec2 &v) { f.get(v.x), f.get(v.y); }
  // Copies the four bytes of Color as they lie in memory, so the member order of Color is part of
  // the file form.
  void color(Color &c) { f.get(&c, 4); }
};

// Has the same member names as Reader, so the Walk templates accept either. When saving, their
// record type is deduced as const, hence the const parameters here.
struct Writer {
  File &f;
  Bool version() {
    f.putVarUInt(ParamsVersion);
    return true;
  }
  void flag(const Bool &b) { f.putByte(b ? 1 : 0); }
  template <typename T> void value(const T &v) { f.put(v); }
  void vec(const Vec2 &v) { f.putPacked(v.x, v.y); }
  void color(const Color &c) { f.put(&c, 4); }
};

// Only a wrong version stops a walk. Failed field reads are not noticed here; they show at the
// next version check or in load's final ok().
template <typename Io, typename L> Bool WalkLayer(Io &io, L &l) {
  if (!io.version()) return false;
  io.flag(l.clamp);
  io.value(l.blur), io.value(l.scale), io.vec(l.offset), io.value(l.refraction), io.value(l.strength), io.value(l.mode);
  return true;
}

template <typename Io, typename L> Bool WalkLight(Io &io, L &l) {
  if (!io.version()) return false;
  io.flag(l.enabled);
  io.value(l.diffuse), io.value(l.back), io.value(l.band), io.value(l.band_threshold), io.value(l.specular);
  io.value(l.back_specular), io.value(l.power), io.value(l.specular_band), io.value(l.specular_band_threshold);
  io.vec(l.direction);
  return true;
}

template <typename Io, typename S> Bool WalkSection(Io &io, S &s) {
  if (!io.version()) return false;
  io.value(s.width), io.value(s.offset), io.value(s.roundness), io.value(s.start_height);
  io.value(s.end_height), io.value(s.rise), io.value(s.specular), io.value(s.reflection);
  io.vec(s.bulge);
  // The order of this list is the file order, as in the other lists of these walks; rearranging
  // one changes the format for reading and writing alike, so old files would load with swapped
  // values.
  for (auto *c : {&s.color, &s.band_start_color, &s.band_end_color, &s.top_color, &s.bottom_color, &s.left_color, &s.right_color,
                  &s.outer_line_color, &s.inner_line_color, &s.band_line_color})
    io.color(*c);
  for (auto *l : {&s.bump_texture_layer, &s.color_texture_layer, &s.bump_noise_layer, &s.color_noise_layer})
    if (!WalkLayer(io, *l)) return false;
  return true;
}

template <typename Io, typename P> Bool WalkParams(Io &io, P &p) {
  if (!io.version()) return false;
  for (auto *b : {&p.open_left, &p.open_right, &p.open_bottom, &p.open_top, &p.cut_enabled[0], &p.cut_enabled[1], &p.cut_enabled[2],
                  &p.cut_enabled[3], &p.relative_x, &p.relative_y})
    io.flag(*b);
  // Written as the fields' own types, so changing Int or Flt here would change the record's
  // length.
  io.value(p.resolution), io.value(p.size[0]), io.value(p.size[1]);
  for (auto *v : {&p.corner_radius, &p.cut_slope, &p.cut_size, &p.slant_left, &p.slant_right, &p.line_width, &p.glow_softness,
                  &p.glow_size, &p.inner_shadow_size, &p.ambient, &p.bevel_height, &p.bevel_roundness, &p.bevel_size, &p.shadow_size,
                  &p.shadow_opacity, &p.shadow_softness, &p.screen_scale})
    io.value(*v);
  io.vec(p.bulge), io.vec(p.extension);
  for (auto *c : {&p.base_color, &p.top_color, &p.bottom_color, &p.left_color, &p.right_color, &p.glow_color, &p.inner_shadow_color})
    io.color(*c);
  for (auto *v : {&p.images_border, &p.images_top, &p.images_bottom, &p.images_side, &p.images_top_corner, &p.images_bottom_corner})
    io.value(*v);
  for (auto &l : p.lights)
    if (!WalkLight(io, l)) return false;
  for (auto &s : p.sections)
    if (!WalkSection(io, s)) return false;
  return true;
}

// The image pointers of from, put into to.
void KeepImages(const PanelImageParams &from, PanelImageParams &to) {
  // Copies the pointers only; the pictures remain the caller's.
  std::copy(from.images, from.images + 9, to.images);
  for (Int i = 0; i < 2; i++) {
    to.sections[i].bump_texture = from.sections[i].bump_texture;
    to.sections[i].color_texture = from.sections[i].color_texture;
    to.sections[i].environment = from.sections[i].environment;
  }
}
}  // namespace

PanelImageParams::PanelImageParams() {
  // The second light stays off unless the caller or a file enables it.
  lights[0].enabled = true;
  // Section 1 keeps the initialiser's 0.5.
  sections[0].rise = 1;
  for (Section &s : sections) {
    s.bump_texture_layer.strength = 1;
    s.color_texture_layer.strength = 1;
    // Has no effect by itself: the noise strength is still 0, and prepareNoise skips such a layer.
    s.color_noise_layer.refraction = 1;
  }
}

Bool PanelImageParams::load(File &f) {
  // Reading into a fresh object keeps a record cut short from leaving this one half changed.
  PanelImageParams read;
  Reader reader{f};
  // The walk ends with plain fields after the last version check, so a cut there is caught only by
  // this ok().
  Bool ok = WalkParams(reader, read) && f.ok();
  if (!ok) read = PanelImageParams();
  // Must come before the assignment: read has null image pointers, and assigning it first would
  // lose the ones held here.
  KeepImages(*this, read);
  *this = read;
  return ok;
}

Bool PanelImageParams::save(File &f) const {
  Writer writer{f};
  // The result can be ignored because Writer::version always returns true; write errors show in
  // the File's state.
  WalkParams(writer, *this);
  return f.ok();
}
}  // namespace XN
