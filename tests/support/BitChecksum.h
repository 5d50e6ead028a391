#pragma once
// FNV-1a (64-bit) over the bit patterns of doubles: any change of any value, even of its last
// bit or its sign of zero, changes the checksum. Freezes numeric results in golden tests.
#include <bit>
#include <cstdint>

namespace XNTest {
struct BitChecksum {
  std::uint64_t h = 14695981039346656037ull;
  void add(double v) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; i++) h = (h ^ (bits >> (8 * i) & 255)) * 1099511628211ull;
  }
};
}  // namespace XNTest
