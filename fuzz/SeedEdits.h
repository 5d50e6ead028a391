#pragma once
// A seed file edited by a fuzz input, for targets that reach deep into a valid file's records.
#include <cstddef>
#include <cstdint>

// From byte 1 of the input on, each three bytes put their third at the position their first two
// give (little-endian, modulo the file's size). Returns the last position written, or the size
// when nothing was, where a target may cut the file. The file must not be empty.
template <typename Bytes> size_t EditSeed(Bytes &file, const uint8_t *data, size_t size) {
  size_t last = file.size();
  for (size_t i = 1; i + 2 < size; i += 3) {
    last = (size_t(data[i]) | size_t(data[i + 1]) << 8) % file.size();
    file[last] = data[i + 2];
  }
  return last;
}
