// MeshPart geometry edits that keep its buffers in step: direct edits of base and of the vertex
// buffer in place, and edits through base (read back from the buffers for parts that hold only
// buffers) after which the buffers are rebuilt.
#include <cmath>

#include "math/Matrix.h"
#include "mesh/MeshPart.h"

namespace XN {
namespace {
void DivideHeightmap(MeshPart &part, Flt s) {
  if (s != 0) part.vtxHeightmap /= s;
}

// The direct rule: the base edit, then the buffer edit in place; buffers that cannot be locked
// are rebuilt from base rather than left stale.
template <typename BaseEdit, typename RenderEdit> MeshPart &EditDirect(MeshPart &part, BaseEdit base_edit, RenderEdit render_edit) {
  base_edit(part.base);
  if (part.hasRender() && !render_edit(part.render) && part.hasBase())
    part.render.create(part.base, 0xFFFFFFFF, true, part.render.storage & STORAGE_COMPRESSED);
  return part;
}

// The temporary rule: the edit on base, read back from the buffers first when the part holds
// only buffers (and freed again after), then the buffers rebuilt from base.
template <typename Edit> MeshPart &EditThroughBase(MeshPart &part, Edit edit) {
  Bool had_render = part.hasRender(), temporary = !part.hasBase();
  if (temporary && !had_render) return part;
  if (temporary) part.base.create(part.render, 0xFFFFFFFF);
  edit(part.base);
  if (had_render) part.render.create(part.base, 0xFFFFFFFF, true, true);
  if (temporary) part.base.del();
  return part;
}
}  // namespace

Flt MeshScaleFactor(const Vec &v) { return std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))); }

MeshPart &MeshPart::move(const Vec &move) { return scaleMove(Vec(1, 1, 1), move); }
MeshPart &MeshPart::scale(const Vec &scale) { return scaleMove(scale, Vec(0, 0, 0)); }

MeshPart &MeshPart::scaleMove(const Vec &scale, const Vec &move) {
  EditDirect(*this, [&](MeshBase &b) { b.scaleMove(scale, move); }, [&](MeshRender &r) { return r.scaleMove(scale, move); });
  DivideHeightmap(*this, MeshScaleFactor(scale));
  return *this;
}

MeshPart &MeshPart::texMove(const Vec2 &move, Byte uv_index) {
  return EditDirect(*this, [&](MeshBase &b) { b.texMove(move, uv_index); }, [&](MeshRender &r) { return r.texMove(move, uv_index); });
}
MeshPart &MeshPart::texScale(const Vec2 &scale, Byte uv_index) {
  return EditDirect(*this, [&](MeshBase &b) { b.texScale(scale, uv_index); }, [&](MeshRender &r) { return r.texScale(scale, uv_index); });
}
MeshPart &MeshPart::texRotate(Flt angle, Byte uv_index) {
  return EditDirect(*this, [&](MeshBase &b) { b.texRotate(angle, uv_index); }, [&](MeshRender &r) { return r.texRotate(angle, uv_index); });
}

MeshPart &MeshPart::transform(const Matrix3 &matrix) {
  return EditThroughBase(*this, [&](MeshBase &b) {
    b.transform(matrix);
    DivideHeightmap(*this, matrix.maxScale());
  });
}
MeshPart &MeshPart::transform(const Matrix &matrix) {
  return EditThroughBase(*this, [&](MeshBase &b) {
    b.transform(matrix);
    DivideHeightmap(*this, matrix.maxScale());
  });
}

MeshPart &MeshPart::animate(const Memp<Matrix> &matrices) {
  if (matrices.elms() <= 0) return *this;
  return EditThroughBase(*this, [&](MeshBase &b) {
    b.animate(matrices);
    DivideHeightmap(*this, matrices[0]->maxScale());
  });
}

MeshPart &MeshPart::boneRemap(const Memp<Byte> &remap) {
  return EditThroughBase(*this, [&](MeshBase &b) { b.boneRemap(remap); });
}
}  // namespace XN
