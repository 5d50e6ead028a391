#pragma once
// A Str's characters as a standard string, for comparisons in tests.
#include <string>

#include "string/Str.h"

namespace XNTest {
inline std::u16string Text(const XN::Str &s) {
  return s.length() ? std::u16string(static_cast<XN::CChar *>(s)) : std::u16string();
}
}  // namespace XNTest
