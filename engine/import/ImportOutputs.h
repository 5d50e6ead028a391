#pragma once
// The types an importer's declaration names: the outputs of Import (import/Import.h), declared
// only, with the list type they come in.
#include "memory/Memp.h"

namespace XN {
struct ImportAnimation;
struct ImportMaterial;
struct Mesh;
struct Skeleton;
class Str;
}  // namespace XN
