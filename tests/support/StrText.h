#pragma once
// The characters of a Str or Str8 as a standard string, for comparing in tests.
#include <string>

#include "string/Str.h"
#include "string/Str8.h"

namespace XNTest {
inline std::u16string Text(const XN::Str &s) {
  return s.length() ? std::u16string(static_cast<XN::CChar *>(s), size_t(s.length())) : std::u16string();
}
inline std::string Text(const XN::Str8 &s) {
  return s.length() ? std::string(static_cast<XN::CChar8 *>(s), size_t(s.length())) : std::string();
}
inline std::u16string Text(XN::CChar *s) { return s ? std::u16string(s) : std::u16string(); }
inline std::string Text(XN::CChar8 *s) { return s ? std::string(s) : std::string(); }
}  // namespace XNTest
