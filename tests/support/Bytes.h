#pragma once
// Raw bytes of files and encodings in the tests.
#include <vector>

#include "base/Types.h"

namespace XNTest {
using Bytes = std::vector<XN::Byte>;

// a followed by b.
inline Bytes Join(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace XNTest
