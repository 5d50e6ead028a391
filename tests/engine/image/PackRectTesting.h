#pragma once
// Helpers of the rectangle packer tests: rectangles compared and printed whole, and the
// overlap test the packers' invariants are checked with.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "image/PackRect.h"

namespace XN {
inline Bool operator==(const PackRect &a, const PackRect &b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
inline std::ostream &operator<<(std::ostream &o, const PackRect &r) { return o << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")"; }
}  // namespace XN

namespace XNTest {
// The two rectangles share a positive area.
inline bool Overlap(const XN::PackRect &a, const XN::PackRect &b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// A list's rectangles, for comparing with an expected list in one assertion.
template <typename List> std::vector<XN::PackRect> Rects(const List &list) { return std::vector<XN::PackRect>(list.begin(), list.end()); }
}  // namespace XNTest
