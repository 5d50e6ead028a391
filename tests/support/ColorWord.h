#pragma once
// A colour as one word 0xRRGGBBAA, so tests compare and print colours as numbers.
#include "math/Color.h"

namespace XNTest {
inline XN::UInt Rgba(const XN::Color &c) { return XN::UInt(c.r) << 24 | XN::UInt(c.g) << 16 | XN::UInt(c.b) << 8 | c.a; }
}  // namespace XNTest
