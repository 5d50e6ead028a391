// The simplification calls of geometry records, levels of detail and meshes, each one
// MeshSimplify run over what it holds. Simplifiers are kept between calls in one shared set, so
// the calls after the first of a size reuse memory already allocated and touched instead of
// taking it anew, also on the short-lived threads that build areas side by side; one left
// holding more than SimplifyKeptBytes is freed after its call.
#include <memory>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/MeshSimplify.h"
#include "thread/SyncLock.h"

namespace XN {
namespace {
constexpr Long SimplifyKeptBytes = Long(16) << 20;

// The simplifiers not in use: at most as many as calls ever ran at once.
struct SimplifyKept {
  SyncLock lock;
  std::vector<std::unique_ptr<MeshSimplify>> idle;
};
SimplifyKept &SimplifyKeptSet() {
  static SimplifyKept kept;
  return kept;
}

// Runs run(simplifier) with a kept simplifier (the last one put back: its memory is the likeliest
// still in cache) or a new one, then empties it and puts it back.
template <typename Run> void SimplifyWithKeptWorkspace(Run run) {
  SimplifyKept &kept = SimplifyKeptSet();
  std::unique_ptr<MeshSimplify> s;
  {
    SyncLocker locker(kept.lock);
    if (!kept.idle.empty()) {
      s = std::move(kept.idle.back());
      kept.idle.pop_back();
    }
  }
  if (!s) s = std::make_unique<MeshSimplify>();
  run(*s);
  s->clear();
  if (s->memUsage() > SimplifyKeptBytes) return;
  SyncLocker locker(kept.lock);
  kept.idle.push_back(std::move(s));
}

// One level of detail simplified by the settings into dest, or into itself when null.
MeshLod &SimplifyLod(MeshLod &lod, const MeshSimplify::Settings &settings, MeshLod *dest) {
  MeshLod &out = dest ? *dest : lod;
  if (!(settings.fraction > 0)) {
    if (&out != &lod) out.create(lod);
    return out;
  }
  if (&out != &lod) {
    out.copyParams(lod);
    for (MeshPart &part : out.parts) part.delRender();
    out.parts.resize(lod.parts.size());
    for (size_t i = 0; i < lod.parts.size(); i++) out.parts[i].copyParams(lod.parts[i], true);
  }
  SimplifyWithKeptWorkspace([&](MeshSimplify &s) {
    for (Int i = 0; i < lod.partCount(); i++) s.add(lod.parts[size_t(i)].base, i, &lod.parts[size_t(i)]);
    s.simplify(settings);
    s.store(out.parts);
  });
  return out;
}
}  // namespace

MeshBase &MeshBase::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                             Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshBase *dest) {
  MeshBase &out = dest ? *dest : *this;
  if (!(fraction > 0)) {
    if (&out != this) out.create(*this, 0xFFFFFFFF);
    return out;
  }
  const MeshSimplify::Settings settings{fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode};
  SimplifyWithKeptWorkspace([&](MeshSimplify &s) {
    s.add(*this, 0, nullptr);
    s.simplify(settings);
    s.store(out, 0xFFFFFFFF);
  });
  return out;
}

MeshLod &MeshLod::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                           Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshLod *dest) {
  return SimplifyLod(*this, {fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode},
                     dest);
}

Mesh &Mesh::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle, Bool keep_border,
                     Flt border_penalty, SIMPLIFY_MODE mode, Mesh *dest) {
  Mesh &out = dest ? *dest : *this;
  if (&out != this) {
    out.copyParams(*this);
    out.setLods(lodCount());
  }
  const MeshSimplify::Settings settings{fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode};
  for (Int i = lodCount() - 1; i >= 0; i--) {
    SimplifyLod(lod(i), settings, &out.lod(i));
    if (i < out.lodCount() && !out.lod(i).partCount()) out.removeLod(i);
  }
  return out;
}
}  // namespace XN
