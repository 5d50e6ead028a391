#pragma once
// The input of a fuzz target read byte by byte, for targets that make a plausible file out of it.
#include <cstddef>
#include <cstdint>

// The input bytes one by one, zeros when they run out.
struct InputBytes {
  const uint8_t *data;
  size_t left;
  uint8_t next() {
    if (!left) return 0;
    left--;
    return *data++;
  }
};
