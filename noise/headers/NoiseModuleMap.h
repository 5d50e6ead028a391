#pragma once
// The module map: the modules of a graph by name, as the graph-file reader fills it and the
// writer saves it. Names compare without regard to case (the character sort order), which
// decides which names count as the same module and the order in which graphs are written and
// linked.
//
// The map owns the modules of its entries: deleteModules (and the destructor) deletes every
// entry's module and empties the map. An owner that takes an entry out of the map, or puts
// another module into one, deletes the module it drops itself.
#include "NoiseModule.h"
#include "cache/Map.h"

namespace noise {
// The version byte that begins a graph file.
constexpr XN::Byte GraphFileVersion = 1;

// A module of a graph with its name and the name of its type (TypeNames).
struct ModuleOverload {
  Module *module = nullptr;
  XN::Str name;
  XN::Str typeName;
};

class ModuleMap : public XN::Map<XN::Str, ModuleOverload> {
 public:
  // 32 entries per storage block, every name accepted.
  ModuleMap();
  // block_elms entries per storage block; create (null: every name) decides which names may
  // have an entry, and a refused name stops get (Map.h).
  ModuleMap(XN::Int block_elms, Create create);
  ~ModuleMap() { deleteModules(); }
  ModuleMap(const ModuleMap &) = delete;
  ModuleMap &operator=(const ModuleMap &) = delete;

  // Deletes every entry's module, then every entry.
  void deleteModules();
};
}  // namespace noise
