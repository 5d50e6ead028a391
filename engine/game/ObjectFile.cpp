// The "OBJ\0" file: version 7 written, versions 0-7 read, and the "Object" cache that loads it.
#include <vector>

#include "animation/SkeletonCache.h"
#include "cache/GlobalCaches.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "game/Object.h"
#include "platform/PathSplit.h"
#include "string/PathFolders.h"
#include "string/Str8.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
// Written low byte first, this gives the bytes 4F 42 4A 00.
constexpr UInt ObjectMagic = 0x004A424F;  // "OBJ\0"
constexpr UInt ObjectVersion = 7;
constexpr Int ObjectNameBytes = 256;
// The fewest bytes a stored parameter and a stored sub-object take, for checking counts.
static_assert(sizeof(Matrix) == 48, "the matrix is stored as 12 floats");
// 51 is one version byte, two flag bytes and the 48-byte matrix, the same head saveData writes. A
// count of 100 sub-objects thus needs at least 5100 bytes left.
constexpr Int ParamMinBytes = 3, SubObjectMinBytes = 51;
// Sub-objects nested deeper than this fail the load, so a crafted file cannot exhaust the stack.
constexpr Int MaxNesting = 256;

Bool LoadObject(Object &o, const Str &file) { return o.load(file); }

// The names the loaders of this thread are reading, and whether one of them refused a base
// that would close a loop (so that the loads around it fail too instead of stopping).
thread_local std::vector<Str> Loading;
thread_local Bool LoopRefused = false;
// Counted per thread, not per file: a base loaded from inside a sub-object continues from the
// current depth, since it uses the same stack.
thread_local Int Nesting = 0;

Bool IsLoading(const Str &name, CChar *path) {
  Char merged[CachePathLength];
  // A reference may be relative to the folder of the file being read, so the merged form is
  // compared as well as the plain name.
  CChar *with_path = path && path[0] ? MergePath(merged, path, name, CachePathLength) : nullptr;
  for (const Str &l : Loading)
    if (!ComparePath(l, name) || (with_path && !ComparePath(l, with_path))) return true;
  return false;
}

// Stored references by name, resolved in their caches (a name that cannot load stops there).
template <typename Ptr> void Resolve(Ptr &ref, const Str &name, CChar *path) {
  if (name.length()) ref.require(name, path);
  else ref = nullptr;
}
}  // namespace

// The priority fixes when this cache is constructed relative to other globals.
__attribute__((init_priority(InitCache(CACHE_OBJECT)))) Cache<Object> ObjectCache = GlobalCache<Object>(CACHE_OBJECT, LoadObject);
Enum ObjType;

// Reads the bodies of every version into an object.
struct ObjectReader {
  Object &o;
  File &f;
  CChar *path;
  UInt version;
  Str type_name;  // versions 0-5: the type by name

  // Reads one string in the encoding of the file's version; a wrong choice would put every later
  // field out of step.
  Str str() {
    Str text;
    if (version >= 5) {
      f.getStr32(text);
    } else if (version >= 3) {
      f.getStrWideZ(text);
    } else if (version >= 1) {
      Str8 narrow;
      f.getStr8Z(narrow);
      text = narrow;
    } else {
      Char8 field[ObjectNameBytes];
      f.get(field, ObjectNameBytes);
      // Forces an end, so a field with no zero byte is not read past the array.
      field[ObjectNameBytes - 1] = 0;
      text = static_cast<CChar8 *>(field);
    }
    return text;
  }

  // The base; a name that one of this thread's loaders is reading would close a loop.
  Bool base(const Str &name) {
    if (!name.length()) return true;
    // The flag tells the loads further out that this failure is a loop, not a missing file.
    if (IsLoading(name, path)) return LoopRefused = true, false;
    // Tries the load that may fail first. If a loop was refused somewhere below, the failure is
    // passed outwards; otherwise require repeats the request and stops the program.
    Object *b = ObjectCache.get(name, path, true);
    if (!b) {
      if (LoopRefused) return false;
      b = ObjectCache.require(name, path, true);
    }
    o.base_ = b;
    // Gives back the reference taken by the lookup, after base_ has taken its own, so the count
    // cannot drop to zero in between.
    ObjectCache.decRef(b);
    // Catches loops through bases that were already cached, which the list of names being read
    // does not show.
    return !o.chainReaches(b);
  }
  void mesh(const Str &name) { Resolve(o.mesh_, name, path); }
  void phys(const Str &name) { Resolve(o.phys_, name, path); }

  Bool params(UInt count, Bool fixed) {
    // Multiplies in Long so that a huge count cannot wrap. With 10 bytes left, 3 parameters (9
    // bytes) pass and 4 (12 bytes) fail before anything is allocated.
    if (!f.ok() || Long(count) * ParamMinBytes > f.left()) return false;
    o.params.setNum(Int(count));
    for (Param &p : o.params)
      if (fixed) p.loadFixed(f);
      else if (!p.load(f, path)) return false;
    return true;
  }
  Bool subObjects(UInt count, CChar *sub_path) {
    if (!f.ok() || Long(count) * SubObjectMinBytes > f.left()) return false;
    // An empty list is accepted at the limit, so a leaf at the deepest level still loads.
    if (count && Nesting >= MaxNesting) return false;
    Nesting++;
    Bool ok = true;
    for (UInt i = 0; ok && i < count; i++)
      if (!o.sub_objs.New().loadData(f, sub_path) && version > 0) ok = false;
    Nesting--;
    return ok;
  }

  // Each optional field is present only when its bit is set, and the order must match saveData.
  Bool version7() {
    UShort flags = 0;
    f.get(flags);
    f.get(o.matrix);
    o.flags_ = flags;
    Str ref;
    f.getRefCompact(ref);
    if (!f.ok() || !base(ref)) return false;
    if (flags & OBJ_OVR_TYPE) f.get(o.type_);
    // ref still holds the base's name here, so a failed read passes an empty string instead, which
    // sets the mesh to null.
    if (flags & OBJ_OVR_MESH) mesh(f.getRefCompact(ref).ok() ? ref : Str());
    if (flags & OBJ_OVR_MESH_VARIATION) f.get(o.mesh_variation_);
    if (flags & OBJ_OVR_PHYS) phys(f.getRefCompact(ref).ok() ? ref : Str());
    if (flags & OBJ_OVR_ACCESS) f.get(o.access_);
    if (flags & OBJ_OVR_MODE) f.get(o.mode_);
    if (flags & OBJ_OVR_ALIGN) f.get(o.align_);
    // && keeps the file order: the sub-object count is read only once the parameters have been
    // consumed.
    return params(f.getVarUInt(), false) && subObjects(f.getVarUInt(), path);
  }

  // Versions 1-6 after their header.
  Bool older() {
    // A copy, because the steps below change o.flags_ while the stored bits still decide which
    // fields follow.
    UInt flags = o.flags_;
    if (!base(str())) return false;
    if (flags & OBJ_OVR_TYPE) {
      if (version == 6) {
        // Read only to move past it; the id after it is what counts.
        str();
        f.get(o.type_);
      } else {
        type_name = str();
      }
    }
    if (flags & OBJ_OVR_MESH) mesh(str());
    // Also skipped: body clears this override once older returns, leaving the default variation.
    if (flags & OBJ_OVR_MESH_VARIATION) str();
    Str skeleton;
    if ((version == 3 || version == 4) && (flags & OBJ_OVR_MODE)) {
      skeleton = str();
      // The bit meant a skeleton here, so it is cleared to let the mode be inherited.
      o.flags_ = UShort(o.flags_ & ~OBJ_OVR_MODE);
    }
    if (flags & OBJ_OVR_PHYS) phys(str());
    if (version >= 2 && (flags & OBJ_OVR_ACCESS)) {
      Byte code = f.getByte();
      // Version 6 stores the access value itself, versions 2 to 5 a code to convert.
      if (version == 6) o.access_ = code;
      else o.convertOldAccess(code);
    }
    if (version >= 5 && (flags & OBJ_OVR_MODE)) f.get(o.mode_);
    if (flags & OBJ_OVR_ALIGN) f.get(o.align_);
    if (version == 1) oldAccessFromMode();
    if (!params(f.getUInt(), false)) return false;
    // Has to follow params, whose setNum sizes the list to the stored count.
    if (skeleton.length()) addSkeleton(skeleton);
    return subObjects(f.getUInt(), path);
  }

  Bool version0() {
    if (!base(str())) return false;
    UInt flags = o.flags_;
    if (flags & OBJ_OVR_MESH) mesh(str());
    if (flags & OBJ_OVR_MESH_VARIATION) str();
    if (flags & OBJ_OVR_PHYS) phys(str());
    if (flags & OBJ_OVR_ALIGN) f.get(o.align_);
    oldAccessFromMode();
    // The results of both lists are ignored, so a bad count does not itself fail a version 0
    // object; loadData still checks the file state.
    params(f.getUInt(), true);
    subObjects(f.getUInt(), nullptr);
    return true;
  }

  void oldAccessFromMode() {
    // In versions 0 and 1 the mode bit marked a constant object: set gives code 1, clear gives
    // code 0.
    Int code = o.flags_ & OBJ_OVR_MODE ? 1 : 0;
    o.flags_ = UShort(o.flags_ & ~OBJ_OVR_MODE);
    o.convertOldAccess(code);
  }

  // Versions 3 and 4: the skeleton bit named a skeleton, kept as the parameter "skeleton".
  void addSkeleton(const Str &name) {
    Skeleton *skel = Skeletons.require(name, path);
    Param &p = o.params.New();
    p.name = "skeleton";
    p.type = PARAM_STR;
    p.text = Skeletons.name(skel);
    // Restores the order that findParam's binary search depends on.
    o.params.sort(ParamCompare);
  }

  // Versions 2-5: an object that says nothing of its access but is clearly a game object gets
  // access 0.
  void oldAccessDefault() {
    if (o.flags_ & OBJ_OVR_ACCESS || o.base_) return;
    // Compare is nonzero when the names differ. Without a base, a type named "OBJ_ITEM" gets
    // access 0, while a plain "OBJ_STATIC" with no parameters or sub-objects keeps the default 1.
    if ((type_name.length() && Compare(type_name, u"OBJ_STATIC")) || o.params.elms() || o.sub_objs.elms()) {
      o.flags_ |= OBJ_OVR_ACCESS;
      o.access_ = 0;
    }
  }

  Bool body() {
    version = f.getVarUInt();
    if (!f.ok() || version > ObjectVersion) return false;
    if (version == 7) return version7();
    if (version == 6) {
      UShort flags = 0;
      f.get(flags);
      o.flags_ = flags;
    } else {
      if (version <= 1) f.getByte();
      if (version == 0) {
        static constexpr CChar8 *OldTypes[] = {"OBJ_NONE", "OBJ_STATIC", "OBJ_CHR", "OBJ_ITEM", "OBJ_DOOR"};
        Byte code = f.getByte();
        // Old codes are turned into names first, because the ids belong to the types the program
        // registers. Codes above 4 count as "OBJ_NONE".
        o.type_ = ObjType.elmID(ObjType.find(OldTypes[code <= 4 ? code : 0]));
      }
      o.flags_ = f.getByte();
    }
    f.get(o.matrix);
    if (!f.ok()) return false;
    if (version == 0) return version0();
    if (!older()) return false;
    o.flags_ = UShort(o.flags_ & ~OBJ_OVR_MESH_VARIATION);
    o.mesh_variation_ = 0;
    if (type_name.length()) o.type_ = ObjType.elmID(ObjType.find(static_cast<CChar *>(type_name)));
    if (version == 1) {
      Matrix &m = o.matrix;
      // Applies only when all six off-diagonal terms are zero, that is, when the axes are not
      // rotated; the x axis' length then serves as the one scale.
      if (!m.x.y && !m.x.z && !m.y.x && !m.y.z && !m.z.x && !m.z.y) m.setScale(m.x.length());
    }
    return true;
  }
};

Bool Object::loadData(File &f, CChar *path) {
  del();
  ObjectReader reader{*this, f, path, 0, Str()};
  if (reader.body() && f.ok()) {
    // Fills in what the file left to the base, so it must run after the flags and base are read.
    updateBase();
    if (reader.version >= 2 && reader.version <= 5) reader.oldAccessDefault();
    return true;
  }
  del();
  return false;
}

Bool Object::load(File &f, CChar *path) {
  UInt magic = f.getUInt();
  if (f.ok() && magic == ObjectMagic) return loadData(f, path);
  del();
  return false;
}

Bool Object::load(const Str &name) {
  File f;
  if (!f.read(name)) return del(), false;
  // Listed while its file is read, so that a base inside it naming this same file is recognised as
  // a loop.
  Loading.push_back(name);
  Bool ok = load(f, PathParent(name));
  Loading.pop_back();
  // Cleared only by the outermost load, so that each load around a refused base sees the flag.
  if (Loading.empty()) LoopRefused = false;
  return ok;
}

Bool Object::saveData(File &f, CChar *path) const {
  Byte head[51];
  // Version 7 fits in one byte as a variable-length number, so the head has a fixed size: 1 + 2 +
  // 48 = 51.
  head[0] = ObjectVersion;
  UShort flags = flags_;
  Copy(head + 1, &flags, 2);
  Copy(head + 3, &matrix, 48);
  f.put(head, 51);
  f.putIDCompact(ObjectCache.id(base_.get()));
  if (flags_ & OBJ_OVR_TYPE) f.put(type_);
  if (flags_ & OBJ_OVR_MESH) f.putIDCompact(mesh_.id());
  if (flags_ & OBJ_OVR_MESH_VARIATION) f.put(mesh_variation_);
  if (flags_ & OBJ_OVR_PHYS) f.putIDCompact(phys_.id());
  if (flags_ & OBJ_OVR_ACCESS) f.put(access_);
  if (flags_ & OBJ_OVR_MODE) f.put(mode_);
  if (flags_ & OBJ_OVR_ALIGN) f.put(align_);
  f.putVarUInt(UInt(params.elms()));
  for (const Param &p : params) p.save(f);
  f.putVarUInt(UInt(sub_objs.elms()));
  // Sub-objects are stored as bare bodies without the magic, matching the loadData call that reads
  // them.
  for (const Object &sub : sub_objs) sub.saveData(f, path);
  return f.ok();
}

Bool Object::save(File &f, CChar *path) const {
  f.putUInt(ObjectMagic);
  return saveData(f, path);
}

Bool Object::save(const Str &name) const {
  Str path = PathParent(name);
  return SaveFile(name, [&](File &f) { return save(f, path); });
}
}  // namespace XN
