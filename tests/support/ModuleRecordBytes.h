#pragma once
// A noise module's record as the graph file holds it (type id, name, source names, parameters):
// two modules with equal records read back as the same module.
#include <vector>

#include "NoiseModule.h"
#include "file/File.h"

namespace XNTest {
inline std::vector<XN::Byte> ModuleRecordBytes(const noise::Module &module) {
  XN::File f;
  f.writeMem();
  f.putInt(module.getType());
  module.write(f);
  std::vector<XN::Byte> bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), XN::Int(bytes.size()));
  return bytes;
}
}  // namespace XNTest
