// MeshGroup records and their file forms ("MSHG").
#include "mesh/MeshGroup.h"

#include <utility>

#include "file/File.h"
#include "mesh/MeshFile.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt MeshGroupVersion = 2;

// n meshes: each mesh body takes 37 bytes at least.
Bool MeshCountFits(const File &f, Long n) { return n >= 0 && n * 37 <= f.left(); }

// Reads three layouts. Version 0 has one extra byte and a fixed-size count ahead of the box;
// versions 1 and 2 have a variable-length count after it. Version 1 also wraps each mesh in a
// leading number that must be 0 and a trailing variation id. On failure g may be left partly
// filled, and load clears it.
Bool ReadGroup(MeshGroup &g, File &f, CChar *path) {
  UInt version = f.getVarUInt();
  Long n = 0;
  if (version == 0) {
    f.getByte();
    n = f.getInt();
  }
  if (version > MeshGroupVersion || !f.ok()) return false;
  f.get(&g.box, Int(sizeof(Box)));
  if (version) n = f.getVarUInt();
  // The count is checked before the resize, so a damaged one cannot ask for a huge allocation:
  // with 100 bytes left, 2 meshes pass (74) and 3 do not (111).
  if (!f.ok() || !MeshCountFits(f, n)) return false;
  g.meshes.resize(size_t(n));
  for (Mesh &m : g.meshes) {
    if (version == 1 && f.getVarUInt() != 0) return false;
    if (!m.loadData(f, path)) return false;
    if (version == 1) {
      UInt id = f.getUInt();
      if (!f.ok()) return false;
      m.variationKeep(m.variationFind(id));
    }
  }
  return f.ok();
}
}  // namespace

MeshGroup &MeshGroup::del() {
  meshes.clear();
  box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  return *this;
}

Bool MeshGroup::load(File &f, CChar *path) {
  del();
  if (ReadGroup(*this, f, path)) return true;
  del();
  return false;
}

// Writes the version 2 layout without the magic number, which save puts in front and loadFile
// consumes.
Bool MeshGroup::saveData(File &f, CChar *path) const {
  f.putVarUInt(MeshGroupVersion);
  f.put(&box, Int(sizeof(Box)));
  f.putVarUInt(UInt(meshCount()));
  for (const Mesh &m : meshes)
    if (!m.saveData(f, path)) return false;
  return f.ok();
}

Bool MeshGroup::loadFile(File &f, CChar *path) {
  UInt magic = f.getUInt();
  if (f.ok() && magic == MeshMagicMSHG) return load(f, path);
  del();
  if (f.ok() && magic == MeshMagicMESH) {
    // A file holding a single mesh becomes a group of one, with that mesh's box as the group box.
    meshes.resize(1);
    if (meshes[0].loadData(f, path)) {
      box = meshes[0].box;
      return true;
    }
    del();
  }
  return false;
}

Bool MeshGroup::loadFile(const Str &name) {
  File f;
  if (f.read(name)) return loadFile(f, PathParent(name));
  del();
  return false;
}

Bool MeshGroup::loadAdd(File &f, CChar *path) {
  if (meshes.empty()) return loadFile(f, path);
  // Reading into a separate group leaves this one unchanged when the load fails.
  MeshGroup more;
  if (!more.loadFile(f, path)) return false;
  // A group without meshes has no extent to add; including a zero box would stretch this one to
  // the origin.
  if (more.meshes.empty()) return true;
  box.include(more.box);
  for (Mesh &m : more.meshes) meshes.push_back(std::move(m));
  return true;
}

Bool MeshGroup::save(File &f, CChar *path) const {
  f.putUInt(MeshMagicMSHG);
  return saveData(f, path);
}

Bool MeshGroup::save(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr group, CChar *path) { return static_cast<const MeshGroup *>(group)->save(f, path); }, this);
}

Bool MeshGroup::loadOrExit(const Str &name) {
  if (!loadFile(name)) MeshLoadStop(name);
  return true;
}
}  // namespace XN
