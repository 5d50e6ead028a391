#pragma once
// The two ways a part runs a geometry operation that its GPU buffers must follow. Both build a
// temporary base from the buffers when the part holds only buffers (freed again afterwards), run
// the operation on base and, when the part has buffers, rebuild them from base (every component,
// vertex-cache order, compressed layout). The rebuilding form then chooses the techniques again
// (level index 0), for operations that change the vertex format; the temporary form keeps them.
// A part with neither geometry nor buffers is left as it is (op is not run).
#include "mesh/MeshPart.h"

namespace XN {
template <typename Op> void EditPartBase(MeshPart &part, Op &&op, Bool choose_techniques) {
  Bool built = false;
  if (!part.hasBase() && !part.hasRender()) return;
  if (!part.hasBase()) {
    part.base.create(part.render);
    built = true;
  }
  op(part.base);
  if (part.hasRender()) {
    part.render.create(part.base, 0xFFFFFFFF, true, true);
    if (choose_techniques) part.setShader(0);
  }
  if (built) part.base.del();
}
template <typename Op> void EditPartTemporary(MeshPart &part, Op &&op) { EditPartBase(part, op, false); }
template <typename Op> void EditPartRebuilding(MeshPart &part, Op &&op) { EditPartBase(part, op, true); }
}  // namespace XN
