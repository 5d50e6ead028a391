#pragma once
// Nub bones: the end bones modelling tools add at the tips of bone chains (named "... Nub"),
// which carry no skin and only clutter a skeleton. The importers of skinned formats drop them.
#include "memory/Memp.h"

namespace XN {
struct Animation;
struct Mesh;
struct Skeleton;

// Walks the bones from the last to the first and removes each whose name ends with "Nub" in
// any letter case and that has no child bone: its tracks leave every non-null animation of the
// list (matched by name without regard to case, the other tracks keep their order), the bone
// leaves the skeleton (Skeleton::removeBone), and the mesh's bone references and bone map are
// renumbered to the new indexes when a mesh is given (it may be null). Walking down keeps the
// indexes of the bones still to visit valid.
void RemoveNubBones(Mesh *mesh, Skeleton &skeleton, Memp<Animation *> animations);
}  // namespace XN
