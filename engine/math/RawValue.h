#pragma once
// Value types that other code copies and saves as raw bytes must be trivial (copied bitwise,
// left uninitialised by default construction) and exactly as large as their fields (no padding).
#include <cstddef>
#include <type_traits>

#include "base/Types.h"

namespace XN {
template <typename T, std::size_t Size> constexpr Bool RawValueLayout = std::is_trivial_v<T> && sizeof(T) == Size;
}  // namespace XN
