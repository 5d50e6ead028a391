#pragma once
// PhysGroup: one physical body per mesh of a mesh group, each a static triangle mesh of the
// mesh's own level, in the group's order.
//
// File form: "PHSG", var-uint version 0, var-uint body count, the bodies as "PHYS" holds them
// (material names as the cache names them); the count is checked against the bytes left before
// anything is allocated. A failed read empties the group. The save by name keeps the previous
// file when it fails; loadOrExit stops with "Can't load Physical Body \"name\"".
//
// Threads: one thread at a time.
#include "memory/Mems.h"
#include "physics/PhysBody.h"

namespace XN {
struct MeshGroup;
struct MeshLod;

struct PhysGroup {
  Mems<PhysBody> bodies;

  PhysGroup &del();
  // create (lod) of every mesh's own level, in order (the group emptied first).
  PhysGroup &create(const MeshGroup &group);
  // Appends a body of density 0 holding one triangle-mesh part of the level's visible parts,
  // welded (positions within 2e-4, degenerate faces removed), when it has vertices and faces;
  // stops the program with "PhysPart.createMesh" when the mesh cannot be cooked.
  PhysGroup &create(const MeshLod &lod);

  Bool save(File &f) const;
  Bool load(File &f);
  Bool save(const Str &name) const;
  Bool load(const Str &name);
  void loadOrExit(const Str &name);
};
}  // namespace XN
