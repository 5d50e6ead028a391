#pragma once
// An element that records its life in one shared log: +1 for each construction, its id for each
// destruction (the id is -1 until a test sets it), so a test reads back the container's order of
// constructing and destroying elements.
#include <vector>

namespace XNTest {
struct Tracked {
  static inline std::vector<int> log;
  int id;
  Tracked() : id(-1) { log.push_back(+1); }
  ~Tracked() { log.push_back(id); }
};
}  // namespace XNTest
