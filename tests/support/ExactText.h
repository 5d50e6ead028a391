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
// The whole of standard error being one line of exactly text (built by appending, which GCC 12
// does not mistake for an overlapping copy).
inline std::string ExactLine(const std::string &text) {
  std::string pattern = "^";
  pattern += ExactText(text);
  pattern += "\n$";
  return pattern;
}
}  // namespace XNTest
