#pragma once
// Loads and stores of a value at any byte address, for records packed in byte blocks (vertex
// buffers, bone-split tables), whose fields need not be aligned for their type.
#include <cstring>

#include "base/Types.h"

namespace XN {
template <typename T> T LoadAt(const Byte *p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <typename T> void StoreAt(Byte *p, const T &v) { std::memcpy(p, &v, sizeof(T)); }
}  // namespace XN
