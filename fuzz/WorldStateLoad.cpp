// Saved world states over arbitrary bytes. Inputs whose first byte is odd follow a valid head
// (version 0 and the name of a world folder this target makes under the working folder), so the
// records are reached; the others are taken whole. Whatever they hold, the load ends without
// reading past the input and either restores areas (whose streams then replay when the areas
// load in mode 2) or fails with the world unloaded; it never writes outside the world folder.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  static const Str name = u"xn_fuzz_world_state";
  static const Bool made = CreateWorld(name, WorldSettings());
  static WorldClass world;
  if (!made) std::abort();
  world.mode(2);
  File head;
  head.writeMem();
  if (size && (data[0] & 1)) head.putVarUInt(0).putStr(name);
  std::vector<uint8_t> input(size_t(head.size()));
  head.pos(0);
  head.get(input.data(), Int(input.size()));
  input.insert(input.end(), data + (size ? 1 : 0), data + size);
  File f(input.data(), Int(input.size()));
  if (world.load(f)) {
    RectI cells;
    if (world.gridRect(cells) && cells.min.x > -100 && cells.min.y > -100 && cells.max.x < 100 && cells.max.y < 100) {
      Memc<AreaState> states;
      for (Int y = cells.min.y; y <= cells.max.y; y++)
        for (Int x = cells.min.x; x <= cells.max.x; x++)
          if (world.area(VecI2(x, y))) states.add(AreaState{VecI2(x, y), 3});
      world.areaSetState(states, false);
    }
  } else if (world.path().length()) {
    std::abort();  // a failed load leaves no world
  }
  world.del(false);
  return 0;
}
