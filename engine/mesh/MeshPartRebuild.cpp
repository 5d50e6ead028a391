// Part operations that keep the buffers in step with the geometry: base from the buffers,
// excluding arrays, bone renumbering; and their level and mesh forms.
#include "mesh/Mesh.h"
#include "mesh/MeshPartEdit.h"

namespace XN {
// With only_if_empty false, a base that already exists is read back from the buffers too, so
// changes made to base but not yet carried into the buffers are lost.
MeshPart &MeshPart::setBase(Bool only_if_empty) {
  if (!(only_if_empty && hasBase())) base.create(render);
  return *this;
}

MeshPart &MeshPart::exclude(UInt flag) {
  // Base and buffers may hold different arrays, so one requested bit in either is enough to go on;
  // with none in both, the costly rebuild is skipped.
  if (!(flag & (base.flag() | render.format))) return *this;
  EditPartRebuilding(*this, [flag](MeshBase &b) { b.exclude(flag); });
  return *this;
}

MeshLod &MeshLod::setBase(Bool only_if_empty) {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].setBase(only_if_empty);
  return *this;
}
MeshLod &MeshLod::setRender(Bool optimize) {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].setRender(optimize);
  return *this;
}
// Not the same as setRender(false): this form passes two arguments and so reaches a different
// overload on each part.
MeshLod &MeshLod::setRender() {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].setRender(false, false);
  return *this;
}
MeshLod &MeshLod::delBase() {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].delBase();
  return *this;
}
// Parts that hold no base have nothing left to rebuild from after this, so call setBase(true)
// first where the geometry must survive.
MeshLod &MeshLod::delRender() {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].delRender();
  return *this;
}
MeshLod &MeshLod::setAutoTanBin() {
  for (Int i = partCount() - 1; i >= 0; i--) parts[size_t(i)].setAutoTanBin();
  return *this;
}

Mesh &Mesh::setBase(Bool only_if_empty) {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).setBase(only_if_empty);
  return *this;
}
Mesh &Mesh::setRender(Bool optimize) {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).setRender(optimize);
  return *this;
}
Mesh &Mesh::delBase() {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).delBase();
  return *this;
}
Mesh &Mesh::delRender() {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).delRender();
  return *this;
}
Mesh &Mesh::setAutoTanBin() {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).setAutoTanBin();
  return *this;
}
}  // namespace XN
