// "PathSettings" records over arbitrary bytes: settings that load keep every limit and save to
// 29 bytes that load back equal; settings that do not load hold the defaults.
#include <cstdint>
#include <cstdlib>

#include "file/File.h"
#include "game/PathSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  File f(data, Int(size));
  PathSettings s;
  if (!s.load(f)) {
    if (!(s == PathSettings())) std::abort();
    return 0;
  }
  if (!(s.areaSize() >= 3.5e-5f && s.agentRadius() >= 0 && s.agentHeight() >= 0 && s.maxClimb() >= 0 && s.maxSlope() >= 0 &&
        s.maxSlope() <= 1.5707964f && s.cellSize() >= 0.001f && s.cellHeight() >= 0.001f))
    std::abort();
  File saved;
  saved.writeMem();
  PathSettings again;
  if (!s.save(saved) || saved.size() != 29 || !saved.pos(0) || !again.load(saved) || !(again == s)) std::abort();
  return 0;
}
