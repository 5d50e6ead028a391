#pragma once
// MeshGroup: a box and the meshes it owns (a grid of area meshes, loaded together), both empty
// after construction; del frees every mesh and zeroes the box. Meshes move in and out whole.
// Not shared between threads while it changes.
//
// File forms (mesh/MeshGroupFile.cpp): the body, version 2 written (box, var-uint mesh count,
// the mesh bodies), versions 0 to 2 read (version 1 reduces each mesh to its stored variation);
// "MSHG" and the body alone in a file. loadFile also takes a "MESH" file as a group of that one
// mesh with its box. Readers empty the group first and again on failure; loadAdd appends a
// file's meshes (growing the box) and leaves the group as it was when the file fails. The save
// by name keeps the previous file when it fails; loadOrExit stops with the mesh message.
#include <vector>

#include "geometry/Box.h"
#include "mesh/Mesh.h"

namespace XN {
struct MeshGroup {
  Box box;
  std::vector<Mesh> meshes;

  MeshGroup() : box(Vec(0, 0, 0), Vec(0, 0, 0)) {}
  MeshGroup &del();
  Int meshCount() const { return Int(meshes.size()); }

  Bool load(File &f, CChar *path);
  Bool saveData(File &f, CChar *path) const;
  Bool loadFile(File &f, CChar *path);
  Bool loadFile(const Str &name);
  Bool loadAdd(File &f, CChar *path);
  Bool save(File &f, CChar *path) const;
  Bool save(const Str &name) const;
  Bool loadOrExit(const Str &name);
};
}  // namespace XN
