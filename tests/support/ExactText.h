#pragma once
// Death tests match stderr with a regular expression; this turns an exact text into one.
#include <string>

namespace XNTest {
inline std::string ExactText(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}
}  // namespace XNTest
