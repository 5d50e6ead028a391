#pragma once
// PhysBody: a list of physics parts (PhysPart) with a density, a bounding box and an optional
// physics material: what actors are made from (Actor::create, ActorShapes::add), the parts
// becoming the actor's shapes with the body's density() and the actor taking the material.
// PhysGroup (physics/PhysGroup.h) holds one body per mesh of a mesh group.
//
// Files (PhysBodyFile.cpp): "PHYS" and the body (version 1 written: density, box, the material's
// name relative to the body's folder, the parts as PhysPart writes them); version 0 read (no
// material, the box computed). load also takes a "PHSP" or "PHSB" part file as a one-part body of
// density 1. The part count is checked against the bytes left before anything is allocated. A
// failed read leaves the body cleared. The save by name writes a sibling "name@new" and renames it
// over name only when every byte went, so a failed save keeps the previous file.
//
// Shared through the "PhysBody" cache (PhysBodies), whose loader is load(path); loadOrExit stops
// the program with "Can't load Physical Body \"path\"" when the file does not load.
//
// Ownership: the body owns its parts (each holding its own mesh reference; copying copies them
// deeply, as PhysPart does); the material is the "Physics Material" cache's, held uncounted.
// Threads: one thread at a time.
#include "cache/Cache.h"
#include "geometry/Box.h"
#include "memory/Mems.h"
#include "physics/PhysPart.h"

namespace XN {
struct Color;
class File;
struct Matrix;
struct Matrix3;
class PhysicsMaterial;
class Str;

struct PhysBody {
  Flt density_value = 1;                // the body's own density; density() adds the material's
  Box box{Vec(0, 0, 0), Vec(0, 0, 0)};  // bounds of the parts
  PhysicsMaterial *material = nullptr;  // null: the default material
  Mems<PhysPart> parts;

  // No parts, density 1, zero box, no material.
  PhysBody &del();
  // box = union of the parts' boxes (parts without one skipped); the zero box and false for none.
  Bool setBox();
  // The same union into out, the body unchanged.
  Bool partsBox(Box &out) const;
  // Shape parts only: the sum of part density x volume, times density().
  Flt mass() const;
  Flt volume() const;
  Flt area() const;
  // density_value times the material's density when the body has a material.
  Flt density() const;

  // Every part (last first), then setBox.
  PhysBody &transform(const Matrix3 &matrix);
  PhysBody &transform(const Matrix &matrix);
  PhysBody &mirrorX();
  PhysBody &mirrorY();
  PhysBody &mirrorZ();
  // PhysPart::setData of every part; true when every part's succeeded.
  Bool setData(Bool keep_base, Bool keep_cooked, Bool bullet, Bool *changed = nullptr);
  PhysBody &freeHelperData();

  // Debug drawing of every part (last first), as PhysPart::draw does; main thread.
  void draw(const Color &color) const;

  // The body without magic; path is the body's folder, the material's name is relative to it.
  Bool saveData(File &f, CChar *path = nullptr) const;
  Bool loadData(File &f, CChar *path = nullptr);
  Bool save(File &f, CChar *path = nullptr) const;
  Bool load(File &f, CChar *path = nullptr);
  // A body without parts loads; otherwise a second body is read and merged: the mean density,
  // the union box, its parts appended. A failure leaves the body as it was.
  Bool loadAdd(File &f, CChar *path = nullptr);
  Bool save(const Str &name) const;
  Bool load(const Str &name);
  void loadOrExit(const Str &name);
};

extern Cache<PhysBody> PhysBodies;  // the "PhysBody" cache

// Stops the program with "Can't load Physical Body \"name\"".
[[noreturn]] void PhysBodyLoadStop(const Str &name);
}  // namespace XN
