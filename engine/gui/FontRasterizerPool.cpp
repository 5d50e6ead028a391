/*
 * Keeps idle rasterizers in one mutex-guarded vector: a take moves a match out, a give appends it.
 */
#include "gui/FontRasterizerPool.h"

#include <mutex>
#include <vector>

namespace XN {
namespace {
constexpr size_t IdleRasterizers = 32;

struct RasterizerPool {
  std::mutex lock;
  std::vector<std::unique_ptr<FontRasterizer>> idle;
};
RasterizerPool &Pool() {
  // Built on the first call, which C++ makes thread-safe for a function's static.
  static RasterizerPool pool;
  return pool;
}
}  // namespace

std::unique_ptr<FontRasterizer> FontRasterizerTake(const FontFaceMatch &face, Int size, Int mode) {
  RasterizerPool &pool = Pool();
  {
    std::lock_guard<std::mutex> hold(pool.lock);
    // Searches from the back, so the latest given match goes first; testing before decrementing
    // ends the unsigned count at 0.
    for (size_t i = pool.idle.size(); i-- > 0;)
      if (pool.idle[i]->openedAs(face, size, mode)) {
        std::unique_ptr<FontRasterizer> taken = std::move(pool.idle[i]);
        pool.idle.erase(pool.idle.begin() + Long(i));
        return taken;
      }
  }
  // The lock is released by now, so a slow open does not block other threads.
  auto opened = std::make_unique<FontRasterizer>();
  if (!opened->open(face, size, mode)) return nullptr;
  return opened;
}

void FontRasterizerGive(std::unique_ptr<FontRasterizer> rasterizer) {
  if (!rasterizer || !rasterizer->is()) return;
  RasterizerPool &pool = Pool();
  std::lock_guard<std::mutex> hold(pool.lock);
  if (pool.idle.size() < IdleRasterizers) pool.idle.push_back(std::move(rasterizer));
}
}  // namespace XN
