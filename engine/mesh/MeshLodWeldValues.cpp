// Vertex values shared across the parts of a level and seam alpha (mesh/WeldAcrossParts.h), on
// the parts' base only: the buffers follow at the next setRender.
#include "geometry/Box.h"
#include "memory/Memc.h"
#include "mesh/MeshEach.h"
#include "mesh/WeldAcrossParts.h"

namespace XN {
namespace {
// The parts' bases from the last part to the first, the order the records are listed in.
void BasesLastFirst(MeshLod &lod, Memc<MeshBase *> &bases) {
  ForPartsLastFirst(lod, [&](MeshPart &p) { bases.New() = &p.base; });
}
}  // namespace

MeshLod &MeshLod::weldVtxValues(UInt flag, Flt pos_eps, Flt, Bool remove_degenerate_faces) {
  Box box;
  if (!getBox(box)) return *this;
  Memc<MeshBase *> bases;
  BasesLastFirst(*this, bases);
  UInt present = 0;
  for (MeshBase *b : bases) present |= b->flag();
  flag &= present;
  WeldValuesAcross(bases.data(), bases.elms(), box, flag, pos_eps);
  if ((flag & VERTEX_POSITION) && remove_degenerate_faces) removeDegenerateFaces();
  return *this;
}

MeshLod &MeshLod::zeroSeamAlpha() {
  Box box;
  if (!getBox(box)) return *this;
  Memc<MeshBase *> bases;
  BasesLastFirst(*this, bases);
  ZeroSeamAlphaAcross(bases.data(), bases.elms(), box);
  return *this;
}

Mesh &Mesh::weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate_faces) {
  return ForLodsLastFirst(*this, [&](MeshLod &l) { l.weldVtxValues(flag, pos_eps, nrm_cos, remove_degenerate_faces); });
}
Mesh &Mesh::zeroSeamAlpha() {
  return ForLodsLastFirst(*this, [](MeshLod &l) { l.zeroSeamAlpha(); });
}
}  // namespace XN
