#pragma once
// The characters of a Str or Str8 as a standard string, for comparing in tests.
#include <gtest/gtest.h>

#include <string>

#include "string/Str.h"
#include "string/Str8.h"

namespace XNTest {
inline std::u16string Chars(const XN::Str &s) {
  return s.length() ? std::u16string(static_cast<XN::CChar *>(s), size_t(s.length())) : std::u16string();
}
inline std::string Chars(const XN::Str8 &s) {
  return s.length() ? std::string(static_cast<XN::CChar8 *>(s), size_t(s.length())) : std::string();
}
inline std::u16string Chars(XN::CChar *s) { return s ? std::u16string(s) : std::u16string(); }
inline std::string Chars(XN::CChar8 *s) { return s ? std::string(s) : std::string(); }
// The characters of a 16-bit text, for messages and 8-bit twins of test texts; anything beyond
// ASCII becomes '?'. Null gives the empty string.
inline std::string Narrow(XN::CChar *text) {
  std::string out;
  for (; text && *text; text++) out += *text < 128 ? char(*text) : '?';
  return out;
}

// A Str or Str8 holds text with exactly the given capacity, terminated by a zero unless it has
// no storage at all (capacity 0, null data).
template <typename S, typename T> void ExpectShape(const S &s, XN::Int capacity, const T &text) {
  EXPECT_EQ(s.capacity(), capacity);
  EXPECT_EQ(s.length(), XN::Int(text.size()));
  EXPECT_EQ(Chars(s), text);
  if (capacity) EXPECT_EQ(static_cast<const typename T::value_type *>(s)[s.length()], 0);
  else EXPECT_EQ(static_cast<const typename T::value_type *>(s), nullptr);
}
}  // namespace XNTest
