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
}  // namespace

MeshBase &MeshBase::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                             Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshBase *dest) {
  MeshBase &out = dest ? *dest : *this;
  if (!(fraction > 0)) {
    if (&out != this) out.create(*this, 0xFFFFFFFF);
    return out;
  }
  SimplifyWithKeptWorkspace([&](MeshSimplify &s) {
    s.add(*this, 0, nullptr);
    s.simplify(fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode);
    s.store(out, 0xFFFFFFFF);
  });
  return out;
}

MeshLod &MeshLod::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                           Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshLod *dest) {
  MeshLod &out = dest ? *dest : *this;
  if (!(fraction > 0)) {
    if (&out != this) out.create(*this);
    return out;
  }
  if (&out != this) {
    out.copyParams(*this);
    for (MeshPart &part : out.parts) part.delRender();
    out.parts.resize(parts.size());
    for (size_t i = 0; i < parts.size(); i++) out.parts[i].copyParams(parts[i], true);
  }
  SimplifyWithKeptWorkspace([&](MeshSimplify &s) {
    for (Int i = 0; i < partCount(); i++) s.add(parts[size_t(i)].base, i, &parts[size_t(i)]);
    s.simplify(fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode);
    s.store(out.parts);
  });
  return out;
}

Mesh &Mesh::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle, Bool keep_border,
                     Flt border_penalty, SIMPLIFY_MODE mode, Mesh *dest) {
  Mesh &out = dest ? *dest : *this;
  if (&out != this) {
    out.copyParams(*this);
    out.setLods(lodCount());
  }
  for (Int i = lodCount() - 1; i >= 0; i--) {
    lod(i).simplify(fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty, mode, &out.lod(i));
    if (i < out.lodCount() && !out.lod(i).partCount()) out.removeLod(i);
  }
  return out;
}
}  // namespace XN
