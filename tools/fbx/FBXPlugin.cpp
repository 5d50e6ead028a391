// The FBX plugin's three exports, the only symbols it shows (FBXPlugin.map): the engine's FBX
// bridge (engine/import/ImportFBX.h) loads it from "Bin/FBX.so" and calls them.
#include <cstdint>
#include <cstring>

#include "FBXScene.h"
#include "file/File.h"

using namespace XN;

namespace {
// Room a block's memory file takes at once (its pages untouched until written): the blocks of
// most models are written without moving; larger ones grow by doubling.
constexpr Int FBXBlockRoom = 16 << 20;
// The block's memory file keeps its own address in the 8 bytes before the block.
constexpr Int FBXBlockHead = 8;
}  // namespace

extern "C" {
Int ImportFBXVer() { return 0; }

// The block is the memory of a file of the plugin's own, made for the call and deleted by
// ImportFBXFree; null when the file does not read.
Ptr ImportFBXData(const char16_t *name, Int *size, UInt flags) {
  if (!name || !size) return nullptr;
  *size = 0;
  File *f = new File;
  const std::uintptr_t self = std::uintptr_t(f);
  if (!f->writeMemBlockUpTo(0x7FFFFFFF, FBXBlockRoom) || !f->put(&self, FBXBlockHead) || !FBXSceneBlock(Str(name), flags, *f) ||
      f->size() <= FBXBlockHead) {
    delete f;
    return nullptr;
  }
  *size = Int(f->size() - FBXBlockHead);
  return const_cast<Byte *>(f->memData()) + FBXBlockHead;
}

void ImportFBXFree(Ptr block) {
  if (!block) return;
  std::uintptr_t self;
  std::memcpy(&self, static_cast<const Byte *>(block) - FBXBlockHead, sizeof self);
  delete reinterpret_cast<File *>(self);
}
}
