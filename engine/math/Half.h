#pragma once
// A 16-bit IEEE half float (1 sign bit, 5 exponent bits with bias 15, 10 mantissa bits), stored
// as its raw bits. The half vectors are built from it.
#include "base/Types.h"
#include "math/RawValue.h"

namespace XN {
struct Half {
  UShort data;
};
static_assert(RawValueLayout<Half, 2>);
}  // namespace XN
