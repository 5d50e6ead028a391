#pragma once
// The keys of one animated bone (or of an animation's root): time-stamped orientations,
// positions and scale offsets, each array in ascending time order (the samplers search them).
// A scale offset s per axis stands for the factor ScaleFactor(s) (1 + s, or 1 / (1 - s) below
// 0), so 0 is unscaled and offsets blend and add linearly. The key records are plain floats in
// the order of their file records (28, 16 and 16 bytes), pinned by the asserts below.
#include <cstddef>

#include "math/Orient.h"
#include "memory/Mems.h"

namespace XN {
struct AnimKeys {
  struct Orn {
    Flt time;  // seconds
    Orient orn;
  };
  struct Pos {
    Flt time;
    Vec pos;
  };
  struct Scale {
    Flt time;
    Vec scale;  // offsets per axis
  };

  Mems<Orn> orns;
  Mems<Pos> poss;
  Mems<Scale> scales;

  void del() {
    orns.del();
    poss.del();
    scales.del();
  }
  Bool empty() const { return !orns.elms() && !poss.elms() && !scales.elms(); }
};

static_assert(sizeof(AnimKeys::Orn) == 28 && offsetof(AnimKeys::Orn, orn) == 4);
static_assert(sizeof(AnimKeys::Pos) == 16 && offsetof(AnimKeys::Pos, pos) == 4);
static_assert(sizeof(AnimKeys::Scale) == 16 && offsetof(AnimKeys::Scale, scale) == 4);
}  // namespace XN
