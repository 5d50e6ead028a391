#pragma once
// A part of a mesh, so far in its least form: its geometry. Not shared between threads while it
// changes.
#include "mesh/MeshBase.h"

namespace XN {
struct Box;

struct MeshPart {
  MeshBase base;  // its geometry, owned

  // The bounds of the part's vertex positions; false and the zero box when it has none.
  Bool getBox(Box &box) const;
};
}  // namespace XN
