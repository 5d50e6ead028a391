#pragma once
// A skeleton, so far in its least form: its bones, each beginning with its orientation and
// position (the bone's position is that of its OrientP). The skeleton owns its bones. Not shared
// between threads while it changes.
#include "geometry/Orient.h"
#include "memory/Mems.h"

namespace XN {
struct SkelBone : OrientP {};

struct Skeleton {
  Mems<SkelBone> bones;
};
}  // namespace XN
