// MeshPart geometry edits that keep its buffers in step: direct edits of base and of the vertex
// buffer in place, and edits through base (read back from the buffers for parts that hold only
// buffers) after which the buffers are rebuilt.
#include <cmath>

#include "math/Matrix.h"
#include "mesh/MeshPart.h"
#include "mesh/MeshPartEdit.h"

namespace XN {
namespace {
void DivideHeightmap(MeshPart &part, Flt s) {
  if (s != 0) part.vtxHeightmap /= s;
}

// Edits base, then the buffers in place; buffers that cannot be locked
// are rebuilt from base rather than left stale.
template <typename BaseEdit, typename RenderEdit> MeshPart &EditDirect(MeshPart &part, BaseEdit base_edit, RenderEdit render_edit) {
  base_edit(part.base);
  if (part.hasRender() && !render_edit(part.render) && part.hasBase())
    part.render.create(part.base, 0xFFFFFFFF, true, part.render.storage & STORAGE_COMPRESSED);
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
  EditPartTemporary(*this, [&](MeshBase &b) {
    b.transform(matrix);
    DivideHeightmap(*this, matrix.maxScale());
  });
  return *this;
}
MeshPart &MeshPart::transform(const Matrix &matrix) {
  EditPartTemporary(*this, [&](MeshBase &b) {
    b.transform(matrix);
    DivideHeightmap(*this, matrix.maxScale());
  });
  return *this;
}

MeshPart &MeshPart::animate(const Memp<Matrix> &matrices) {
  if (matrices.elms() <= 0) return *this;
  EditPartTemporary(*this, [&](MeshBase &b) {
    b.animate(matrices);
    DivideHeightmap(*this, matrices[0]->maxScale());
  });
  return *this;
}

MeshPart &MeshPart::boneRemap(const Memp<Byte> &remap) {
  EditPartTemporary(*this, [&](MeshBase &b) { b.boneRemap(remap); });
  return *this;
}
}  // namespace XN
