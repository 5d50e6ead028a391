// The simplification calls of geometry records, levels of detail and meshes, each one
// MeshSimplify run over what it holds. Each thread keeps its simplifier between calls, so the
// calls after the first of a size reuse its memory instead of allocating and touching it anew;
// one left holding more than SimplifyKeptBytes is freed after its call.
#include <memory>

#include "mesh/Mesh.h"
#include "mesh/MeshSimplify.h"

namespace XN {
namespace {
constexpr Long SimplifyKeptBytes = Long(16) << 20;

// Runs run(simplifier) with this thread's simplifier, taken from its place meanwhile (a call
// within run would make its own), then emptied and put back.
template <typename Run> void SimplifyWithThreadWorkspace(Run run) {
  thread_local std::unique_ptr<MeshSimplify> kept;
  std::unique_ptr<MeshSimplify> s = kept ? std::move(kept) : std::make_unique<MeshSimplify>();
  run(*s);
  s->clear();
  if (s->memUsage() <= SimplifyKeptBytes) kept = std::move(s);
}
}  // namespace

MeshBase &MeshBase::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                             Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshBase *dest) {
  MeshBase &out = dest ? *dest : *this;
  if (!(fraction > 0)) {
    if (&out != this) out.create(*this, 0xFFFFFFFF);
    return out;
  }
  SimplifyWithThreadWorkspace([&](MeshSimplify &s) {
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
  SimplifyWithThreadWorkspace([&](MeshSimplify &s) {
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
