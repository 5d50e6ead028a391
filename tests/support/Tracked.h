#pragma once
// An element that records its life in one shared log: +1 for each construction, its id for each
// destruction (the id is -1 until a test sets it), so a test reads back the container's order of
// constructing and destroying elements; and the address of each construction in built, so a
// test reads back which elements were constructed in which order.
#include <vector>

namespace XNTest {
struct Tracked {
  static inline std::vector<int> log;
  static inline std::vector<const Tracked *> built;
  int id;
  Tracked() : id(-1) {
    log.push_back(+1);
    built.push_back(this);
  }
  ~Tracked() { log.push_back(id); }
};
}  // namespace XNTest
