/*
 * Writes a version byte, the module count and then each module's type followed by its own data,
 * under the map's lock. An empty map or a null module stops the program.
 */
#include "NoiseWriter.h"

#include "file/File.h"

namespace noise {
void NoiseWriter::write(const ModuleMap &modules) {
  modules.lock();
  if (!modules.elms()) Fatal("no modules found, illegal operations ahead", NOISE_AT("noise/Source/NoiseWriter"));
  mFile.putByte(GraphFileVersion).putInt(modules.elms());
  for (XN::Int i = 0; i < modules.elms(); i++) writeModule(modules[i]->module);
  modules.unlock();
}

void NoiseWriter::writeModule(const Module *module) {
  if (!module) Fatal("module is null, illegal operations ahead", NOISE_AT("noise/Source/NoiseWriter"));
  mFile.putInt(module->getType());
  module->write(mFile);
}
}  // namespace noise
