#pragma once
// Helpers of the block codec tests: a block's bytes as a vector, one block decoded into its 16
// colours, and a colour compared with its expected channels.
#include <gtest/gtest.h>

#include <vector>

#include "math/Color.h"

namespace XNTest {
inline std::vector<XN::Byte> BlockBytes(const XN::Byte *p, XN::Int n) { return std::vector<XN::Byte>(p, p + n); }

// One block through a whole-block decoder: 16 colours row by row.
inline std::vector<XN::Color> DecodedTexels(void (*decode)(const XN::Byte *, XN::Byte *, XN::Int), const XN::Byte *block) {
  XN::Byte out[64];
  decode(block, out, 16);
  std::vector<XN::Color> texels;
  for (XN::Int i = 0; i < 16; i++) texels.emplace_back(out[4 * i], out[4 * i + 1], out[4 * i + 2], out[4 * i + 3]);
  return texels;
}

inline testing::AssertionResult ColorIs(const XN::Color &c, XN::Int r, XN::Int g, XN::Int b, XN::Int a) {
  if (c.r == r && c.g == g && c.b == b && c.a == a) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << XN::Int(c.r) << ", " << XN::Int(c.g) << ", " << XN::Int(c.b) << ", " << XN::Int(c.a) << ")";
}
}  // namespace XNTest
