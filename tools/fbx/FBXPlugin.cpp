// The FBX plugin's three exports, the only symbols it shows (FBXPlugin.map): the engine's FBX
// bridge (engine/import/ImportFBX.h) loads it from "Bin/FBX.so" and calls them.
#include <cstdlib>
#include <cstring>

#include "FBXScene.h"
#include "file/File.h"

using namespace XN;

extern "C" {
Int ImportFBXVer() { return 0; }

// The block in memory of the plugin's own (std::malloc), released by ImportFBXFree; null when the
// file does not read or the block would not fit an Int size.
Ptr ImportFBXData(const char16_t *name, Int *size, UInt flags) {
  if (!name || !size) return nullptr;
  *size = 0;
  File f;
  f.writeMem();
  if (!FBXSceneBlock(Str(name), flags, f) || f.size() <= 0 || f.size() > 0x7FFFFFFF) return nullptr;
  const Byte *data = f.memData();
  Ptr block = std::malloc(size_t(f.size()));
  if (!block) return nullptr;
  std::memcpy(block, data, size_t(f.size()));
  *size = Int(f.size());
  return block;
}

void ImportFBXFree(Ptr block) { std::free(block); }
}
