#pragma once
// Writes a module graph as a ".modules" file: the file version (byte 1), the number of modules
// (i32), then one record per map entry in the map's key order: the type id (i32), the common
// part and the type's payload (Module::write). Links are saved as the names of the source
// modules, so the owner keeps every module's mName equal to its map key and its mSourceNames in
// step with its links (Blend and Select save the name of the module in their control slot).
//
// The writer stops at the place the file is left, so the program can store data of its own
// after the graph. It exists for one call and owns neither the file, the map nor the modules.
#include "NoiseModuleMap.h"

namespace noise {
class NoiseWriter {
 public:
  explicit NoiseWriter(XN::File &f) : mFile(f) {}

  // The whole graph. An empty map stops the program ("no modules found, illegal operations
  // ahead") before anything is written.
  void write(const ModuleMap &modules);
  // One record; a null module stops the program ("module is null, illegal operations ahead").
  void writeModule(const Module *module);

  XN::File &mFile;
};
}  // namespace noise
