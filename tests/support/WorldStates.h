#pragma once
// Reading a world's area states from a test: under the world lock, waiting for the loader
// thread where a state comes from it.
#include <chrono>
#include <thread>

#include "world/World.h"

namespace XNTest {
// The state of the area at cell (0 when the cell has none).
inline XN::Int WorldAreaState(XN::WorldClass &world, const XN::VecI2 &cell) {
  XN::SyncLocker locker(world.lock());
  const XN::Game::Area *area = world.area(cell);
  return area ? area->state : 0;
}

// Waits up to 20 s for the area at cell to reach state; true when it did.
inline bool WorldWaitState(XN::WorldClass &world, const XN::VecI2 &cell, XN::Int state) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (WorldAreaState(world, cell) != state) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}
}  // namespace XNTest
