#pragma once
// Object: the stored description of one thing placed in the world: a matrix, a type, a mesh, a
// physical body, named parameters (Param, kept in ParamCompare order) and nested sub-objects.
// An object may name another as its base ("Object" cache) and then takes every setting whose
// override bit is clear from it (updateBase); parameters it lacks are looked up through the
// base chain. A base whose chain leads back to the object is refused, by the setter and by
// the loaders, so chains never loop.
//
// "OBJ\0" file (ObjectFile.cpp): the magic, then the body: version 7 written (var-uint 7, UShort
// flags and the 12-float matrix, the base as a compact reference, the overridden fields, the
// parameters and the sub-objects), versions 0-7 read. Counts are checked against the bytes
// left before anything is allocated; a failed load leaves the constructed object.
#include "cache/CachePtr.h"
#include "cache/Enum.h"
#include "game/Param.h"
#include "math/Matrix.h"
#include "memory/Memc.h"
#include "mesh/MeshPtr.h"
#include "physics/PhysBody.h"

namespace XN {
class Object;
extern Cache<Object> ObjectCache;  // "Object"
using ObjectPtr = CachePtr<Object, ObjectCache>;
using PhysBodyPtr = CachePtr<PhysBody, PhysBodies>;
// The object types a program registers; the engine only looks names and ids up in it.
extern Enum ObjType;

enum OBJ_OVERRIDE : UInt {
  OBJ_OVR_SCALE = 0x001,
  OBJ_OVR_MESH = 0x002,
  OBJ_OVR_MESH_VARIATION = 0x004,
  OBJ_OVR_ALIGN = 0x008,
  OBJ_OVR_PHYS = 0x010,
  OBJ_OVR_TYPE = 0x020,
  OBJ_OVR_ACCESS = 0x040,
  OBJ_OVR_MODE = 0x080,
  OBJ_OVR_CONST = 0x100,
  OBJ_CONST = 0x200,  // the constant value itself
};

class Object {
 public:
  Matrix matrix;
  Memc<Param> params;
  Memc<Object> sub_objs;

  Object();
  Object(const Object &src) : Object() { *this = src; }
  Object &operator=(const Object &src);
  Object &del();

  // Equal in everything but the matrices, parameters and sub-objects compared pair by pair.
  Bool operator==(const Object &other) const;

  // Setters: override true sets the bit and stores the value; false clears it and inherits.
  Object &type(Bool override, const UID &type);
  Object &mesh(Bool override, const MeshPtr &mesh);
  Object &meshVariationID(Bool override, UInt id);
  Object &physBody(Bool override, const PhysBodyPtr &phys);
  Object &align(Bool override, Int x, Int y, Int z);
  Object &access(Bool override, Byte access);  // above 3: ignored
  Object &mode(Bool override, Byte mode);      // above 2: ignored
  Object &constant(Bool override, Bool on);
  Object &scale(Bool override, const Vec &scale);
  // Replaces the base and inherits from it; a base whose chain reaches this object is refused.
  Object &base(const ObjectPtr &base);

  const UID &type() const { return type_; }
  const MeshPtr &mesh() const { return mesh_; }
  UInt meshVariationID() const { return mesh_variation_; }
  const PhysBodyPtr &physBody() const { return phys_; }
  const ObjectPtr &base() const { return base_; }
  UInt flags() const { return flags_; }
  Byte access() const { return access_; }
  Byte mode() const { return mode_; }
  Byte alignBits() const { return align_; }
  Int alignX() const { return align_ & 3; }
  Int alignY() const { return (align_ >> 2) & 3; }
  Int alignZ() const { return (align_ >> 4) & 3; }
  Bool constant() const { return flags_ & OBJ_CONST; }
  Bool overrides(UInt bit) const { return flags_ & bit; }
  // 0 for the default variation, -1 without a mesh, else the mesh's index of the id.
  Int meshVariationIndex() const;

  // Copies every setting not overridden from the base (or the defaults without one).
  Object &updateBase();
  Object &updateBaseAll();  // this object and its sub-objects, recursively

  // The parameter of that name (case-insensitive) here or up the base chain; null when none.
  Param *findParam(const Str &name);
  // findParam; a missing name stops the program.
  Param &getParam(const Str &name);
  // The first object of the chain (this, its base, ...) that is an element of the cache.
  ObjectPtr cachedBase();
  // True when base's chain (base itself included) passes through this object.
  Bool chainReaches(const Object *base) const;

  // The matrix with its position moved by the align values against the object's box.
  Matrix alignedMatrix() const;
  // With a mesh of parts, the centre of its box under alignedMatrix; else the position moved
  // by half the x axis' length against align values 1 and 3 on each axis.
  Vec center() const;

  // Sets access and the constant bits from an access code of the oldest files.
  Object &convertOldAccess(Int code);

  Bool load(const Str &name);
  Bool load(File &f, CChar *path = nullptr);
  Bool loadData(File &f, CChar *path = nullptr);
  // Through a sibling "name@new" renamed over name, so a failed save keeps the previous file.
  Bool save(const Str &name) const;
  Bool save(File &f, CChar *path = nullptr) const;
  Bool saveData(File &f, CChar *path = nullptr) const;

 private:
  friend struct ObjectReader;

  // A setter's work: with override the bit set and store run, else the bit cleared and
  // updateBase.
  template <typename Store> Object &set(Bool override, UInt bit, Store store) {
    if (!override) {
      flags_ = UShort(flags_ & ~bit);
      return updateBase();
    }
    flags_ = UShort(flags_ | bit);
    store();
    return *this;
  }

  UShort flags_;
  Byte align_, access_, mode_;
  UID type_;
  ObjectPtr base_;
  MeshPtr mesh_;
  UInt mesh_variation_;
  PhysBodyPtr phys_;
};
}  // namespace XN
