#pragma once
// The packed vertex layout of a MeshRender as a list: each element of the format's declaration
// (graphics/VtxDecl.h) with the MeshBase flag bits it stores. Used by the mesh render sources.
#include "graphics/VtxDecl.h"

namespace XN {
struct MeshVtxLayout {
  VtxElement element[VtxDeclMaxElements];
  UInt flags[VtxDeclMaxElements];  // the packed tangent holds tangent and binormal
  Int count = 0;

  MeshVtxLayout(UInt format, UInt compress);
  // The offset of the first element holding a bit of flag; -1 when none.
  Int offsetOf(UInt flag) const;
};
}  // namespace XN
