/*
 * Keeps an object's own settings and those it inherits in the same fields, with a flag bit telling
 * which is which. Setters go through set, which either stores a value or clears the bit and calls
 * updateBase to copy from the base. Inherited values are therefore copies: after a base changes,
 * its dependents keep the old ones until updateBase runs on them. Parameters are not copied but
 * searched for up the chain on each request.
 */
#include "game/Object.h"

#include "memory/Memt.h"
#include "mesh/Mesh.h"
#include "services/ErrorExit.h"
#include "string/Concat.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// 3 << 2 is 12: x and z align 0, y align 3, so by default the box begins at the position along y.
constexpr Byte DefaultAlign = 3 << 2, DefaultAccess = 1;

// The next object of a chain: its base.
const Object *Up(const Object *o) { return o->base().get(); }

// Visits o, its base and so on, never twice the same object; stops when visit answers true.
// The objects seen stay on the stack for chains of usual length.
template <typename Visit> Bool ForChain(const Object *o, Visit visit) {
  Memt<const Object *, 32 * sizeof(const Object *)> seen;
  for (; o; o = Up(o)) {
    // Ends the walk at the first repeated object, so even a looped chain terminates.
    for (const Object *s : seen)
      if (s == o) return false;
    if (visit(o)) return true;
    seen.New() = o;
  }
  return false;
}

Int ParamNameCompare(const Param &p, const Str &name) { return Compare(p.name, name); }
}  // namespace

Object::Object() { del(); }

Object &Object::del() {
  matrix.identity();
  params.del();
  sub_objs.del();
  flags_ = 0;
  align_ = DefaultAlign;
  access_ = DefaultAccess;
  mode_ = 0;
  type_.zero();
  base_ = nullptr;
  mesh_ = nullptr;
  mesh_variation_ = 0;
  phys_ = nullptr;
  return *this;
}

Object &Object::operator=(const Object &src) {
  if (this == &src) return *this;
  // Clearing would wipe the source too if it were this object, hence the test above.
  del();
  matrix = src.matrix;
  type_ = src.type_;
  flags_ = src.flags_;
  align_ = src.align_;
  access_ = src.access_;
  mode_ = src.mode_;
  base_ = src.base_;
  mesh_ = src.mesh_;
  mesh_variation_ = src.mesh_variation_;
  phys_ = src.phys_;
  params = src.params;
  sub_objs = src.sub_objs;
  return *this;
}

Bool Object::operator==(const Object &o) const {
  // Base, mesh and body are compared by pointer, not by content.
  if (type_ != o.type_ || flags_ != o.flags_ || align_ != o.align_ || access_ != o.access_ || mode_ != o.mode_ ||
      base_.get() != o.base_.get() || mesh_.get() != o.mesh_.get() || phys_.get() != o.phys_.get() ||
      mesh_variation_ != o.mesh_variation_ || params.elms() != o.params.elms() || sub_objs.elms() != o.sub_objs.elms())
    return false;
  // Pairs are matched by index, which relies on both lists being in ParamCompare order; a nonzero
  // result means they differ.
  for (Int i = 0; i < params.elms(); i++)
    if (ParamCompare(params[i], o.params[i])) return false;
  for (Int i = 0; i < sub_objs.elms(); i++)
    if (!(sub_objs[i] == o.sub_objs[i])) return false;
  return true;
}

Object &Object::type(Bool override, const UID &type) { return set(override, OBJ_OVR_TYPE, [&] { type_ = type; }); }
Object &Object::mesh(Bool override, const MeshPtr &mesh) { return set(override, OBJ_OVR_MESH, [&] { mesh_ = mesh; }); }
Object &Object::meshVariationID(Bool override, UInt id) {
  return set(override, OBJ_OVR_MESH_VARIATION, [&] { mesh_variation_ = id; });
}
Object &Object::physBody(Bool override, const PhysBodyPtr &phys) { return set(override, OBJ_OVR_PHYS, [&] { phys_ = phys; }); }
Object &Object::align(Bool override, Int x, Int y, Int z) {
  // Two bits per axis: x in bits 0-1, y in 2-3, z in 4-5. For 1, 2, 3 that gives 1 + 8 + 48 = 57.
  return set(override, OBJ_OVR_ALIGN, [&] { align_ = Byte((x & 3) | (y & 3) << 2 | (z & 3) << 4); });
}
Object &Object::constant(Bool override, Bool on) {
  return set(override, OBJ_OVR_CONST, [&] { flags_ = UShort(on ? flags_ | OBJ_CONST : flags_ & ~OBJ_CONST); });
}
Object &Object::scale(Bool override, const Vec &s) { return set(override, OBJ_OVR_SCALE, [&] { matrix.setAxisLengths(s); }); }
Object &Object::access(Bool override, Byte access) {
  // An out-of-range value returns before set, so the override bit is left alone even when override
  // is false.
  return access > 3 ? *this : set(override, OBJ_OVR_ACCESS, [&] { access_ = access; });
}
Object &Object::mode(Bool override, Byte mode) { return mode > 2 ? *this : set(override, OBJ_OVR_MODE, [&] { mode_ = mode; }); }

Bool Object::chainReaches(const Object *base) const {
  return ForChain(base, [this](const Object *o) { return o == this; });
}

Object &Object::base(const ObjectPtr &base) {
  // A refusal keeps the old base and is not reported; compare base() afterwards to detect it. A
  // null base passes, and the settings not overridden then fall back to the defaults.
  if (chainReaches(base.get())) return *this;
  base_ = base;
  return updateBase();
}

Object &Object::updateBase() {
  // Only the direct base is read, not the whole chain, so a base must be up to date before the
  // objects that use it.
  const Object *b = base_.get();
  // Only the axis lengths are inherited; the axis directions and the position stay this object's
  // own.
  if (!(flags_ & OBJ_OVR_SCALE)) {
    if (b) {
      matrix.x.setLength(b->matrix.x.length());
      matrix.y.setLength(b->matrix.y.length());
      matrix.z.setLength(b->matrix.z.length());
    } else {
      matrix.normalize();
    }
  }
  if (!(flags_ & OBJ_OVR_MESH)) mesh_ = b ? b->mesh_ : MeshPtr();
  if (!(flags_ & OBJ_OVR_MESH_VARIATION)) mesh_variation_ = b ? b->mesh_variation_ : 0;
  if (!(flags_ & OBJ_OVR_ALIGN)) align_ = b ? b->align_ : DefaultAlign;
  if (!(flags_ & OBJ_OVR_PHYS)) phys_ = b ? b->phys_ : PhysBodyPtr();
  if (!(flags_ & OBJ_OVR_TYPE)) type_ = b ? b->type_ : UIDZero;
  if (!(flags_ & OBJ_OVR_ACCESS)) access_ = b ? b->access_ : DefaultAccess;
  if (!(flags_ & OBJ_OVR_MODE)) mode_ = b ? b->mode_ : 0;
  // The constant value shares flags_ with the override bits, so just that bit is replaced: 0x021
  // under a constant base becomes 0x221.
  if (!(flags_ & OBJ_OVR_CONST)) flags_ = UShort((flags_ & ~OBJ_CONST) | (b ? b->flags_ & OBJ_CONST : 0));
  return *this;
}

Object &Object::updateBaseAll() {
  updateBase();
  // Each sub-object inherits from its own base, not from the object that holds it.
  for (Object &sub : sub_objs) sub.updateBaseAll();
  return *this;
}

Int Object::meshVariationIndex() const {
  // Tested before the mesh, so id 0 gives 0 even without one.
  if (!mesh_variation_) return 0;
  return mesh_ ? mesh_->variationFind(mesh_variation_) : -1;
}

Param *Object::findParam(const Str &name) {
  Param *found = nullptr;
  ForChain(this, [&](const Object *o) {
    Int index;
    // The binary search needs params sorted by name. The result may point into a base's list, and
    // a write through it then changes the parameter for each object sharing that base.
    if (o->params.binarySearch(&name, index, ParamNameCompare)) found = &o->params[index];
    return found != nullptr;
  });
  return found;
}

Param &Object::getParam(const Str &name) {
  if (Param *p = findParam(name)) return *p;
  ErrorExit(Str(u"Parameter \"") + name + u"\" not found in Object.");
}

ObjectPtr Object::cachedBase() {
  ObjectPtr found;
  ForChain(this, [&](const Object *o) {
    if (ObjectCache.contains(o)) found = const_cast<Object *>(o);
    return found.get() != nullptr;
  });
  return found;
}

// Codes 2 to 4 become access 1 to 3 and leave the constant bits alone. Others give access 0, with
// code 1 meaning constant. The constant override is set only where the base disagrees: code 1
// without a constant base adds 0x300, while code 0 under a constant base sets 0x100 and clears
// 0x200.
Object &Object::convertOldAccess(Int code) {
  flags_ |= OBJ_OVR_ACCESS;
  Bool base_constant = base_ && base_->constant();
  if (code >= 2 && code <= 4) {
    access_ = Byte(code - 1);
  } else {
    access_ = 0;
    if (code == 1 && !base_constant) flags_ |= OBJ_OVR_CONST | OBJ_CONST;
    if (code != 1 && base_constant) flags_ = UShort((flags_ | OBJ_OVR_CONST) & ~OBJ_CONST);
  }
  return *this;
}
}  // namespace XN
