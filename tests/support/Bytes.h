#pragma once
// Raw bytes of files and encodings in the tests.
#include <vector>

#include "base/Types.h"

namespace XNTest {
using Bytes = std::vector<XN::Byte>;
}  // namespace XNTest
