// The "GOBJ" file of GuiObjs (GuiObjs.h).
#include <vector>

#include "file/File.h"
#include "file/FileCopy.h"
#include "gui/GuiObjs.h"
#include "gui/GuiObjsKinds.h"
#include "platform/PathSplit.h"
#include "services/ErrorExit.h"
#include "services/Language.h"

namespace XN {
namespace {
// From the lowest byte up the value is 47 4F 42 4A, the letters G, O, B, J.
constexpr UInt GobjMagic = 0x4A424F47;  // "GOBJ"
constexpr UInt GobjVersion = 3;

// A count of items of the given size that the file can still hold.
Bool Fits(const File &f, UInt count, Int item_size) { return f.ok() && Long(count) * item_size <= f.left(); }

// Offset lies in the pool with a 0 at or after it.
template <typename C> Bool InPool(const Mems<C> &pool, Long offset) {
  // Long keeps a UInt offset such as 0xFFFFFFFF positive and past the end, while a negative Int
  // offset fails at once. In a pool of "Ok" and its 0, offset 2 passes as an empty name and 3
  // fails.
  for (Long i = offset; i >= 0 && i < pool.elms(); i++)
    if (!pool[Int(i)]) return true;
  return false;
}

// Older entries carry the name in a fixed field: up to its first 0, at most the field's length,
// appended to the pool with a 0 after it.
template <typename C> UInt Pooled(std::vector<Char> &pool, const C *field, Int length) {
  const UInt at = UInt(pool.size());
  // Going through the unsigned type stops sign extension: where Char8 is signed, byte 0xE9 becomes
  // 0x00E9 and not 0xFFE9.
  for (Int i = 0; i < length && field[i]; i++) pool.push_back(Char(static_cast<std::make_unsigned_t<C>>(field[i])));
  pool.push_back(0);
  return at;
}

void ReadParents(File &f, GuiObjs::ObjEntry &e) {
  e.type = f.getByte(), e.parent_type = f.getByte();
  f.getByte(), f.getByte();
  f.get(e.index), f.get(e.parent_index);
}
}  // namespace

Bool GuiObjs::loadTable(File &f, UInt version, Mems<Int> &desc_offsets, Mems<Char8> &descs) {
  if (version == 3) {
    const UInt n = f.getUInt();
    // The count comes from the file, so it is held against the bytes left before setNum allocates
    // for it.
    if (!Fits(f, n, 2)) return false;
    names.setNum(Int(n));
    if (n && !f.getN(names.data(), Int(n))) return false;
    const UInt m = f.getUInt();
    if (!Fits(f, m, 20)) return false;
    objs.setNum(Int(m));
    for (ObjEntry &e : objs) {
      ReadParents(f, e);
      f.get(e.parent_tab), f.get(e.name);
      // Only this version reads name offsets from the file, so they are checked here; the older
      // versions get theirs from Pooled.
      if (!f.ok() || !InPool(names, e.name)) return false;
    }
    return true;
  }
  if (version == 0) {
    const UInt n = f.getUInt();
    if (!Fits(f, n, 1)) return false;
    descs.setNum(Int(n));
    if (n && !f.getN(descs.data(), Int(n))) return false;
  }
  const UInt m = f.getUInt();
  // Version 2 has 96 bytes of name, 4 of kinds and reserved, 8 of indices and 4 of Tab, 112 in
  // all; version 1 lacks the Tab; version 0 has 24 + 4 + 8 and a 4-byte description offset.
  const Int entry_size = version == 2 ? 112 : version == 1 ? 108 : 40;
  if (!Fits(f, m, entry_size)) return false;
  objs.setNum(Int(m));
  if (version == 0) desc_offsets.setNum(Int(m));
  // The pool's final size is known only after the last entry, so it grows here and is copied to
  // names at the end. Equal names are not merged.
  std::vector<Char> pool;
  for (Int i = 0; i < Int(m); i++) {
    ObjEntry &e = objs[i];
    if (version == 0) {
      Char8 name[24] = {};
      f.getN(name, 24);
      e.name = Pooled(pool, name, 24);
      ReadParents(f, e);
      f.get(desc_offsets[i]);
      // A negative offset means no description and is accepted.
      if (desc_offsets[i] >= 0 && !InPool(descs, desc_offsets[i])) return false;
    } else {
      Char name[48] = {};
      f.getN(name, 48);
      e.name = Pooled(pool, name, 48);
      ReadParents(f, e);
      // For versions 0 and 1 parent_tab keeps its default of -1, which links a child to the Tabs
      // itself.
      if (version == 2) f.get(e.parent_tab);
    }
    if (!f.ok()) return false;
  }
  names.setNum(Int(pool.size()));
  for (Int i = 0; i < names.elms(); i++) names[i] = pool[size_t(i)];
  return true;
}

Bool GuiObjs::loadObjects(File &f, const Str &path) {
  for (Int i = 0; i < objs.elms(); i++) {
    // The kind byte before the object picks its list, and the object is added at that list's end.
    // The entries' indices therefore count the objects of a kind in file order.
    const GUI_OBJ_TYPE type = GUI_OBJ_TYPE(f.getByte());
    const GuiKindList kind = GuiObjsKinds::Of(*this, type);
    // A kind without a list also has a null add function, so this test must come before the call.
    if (!f.ok() || !kind.objs) return false;
    GuiObj &obj = kind.add(*kind.objs);
    if (!obj.load(f, path)) return false;
    // Lists, menus, menu bars and desktops store the GuiObj block alone, which gives no kind.
    if (obj.type == GO_NONE) obj.type = type;
  }
  return true;
}

Bool GuiObjs::load(File &f, const Str &path) {
  del();
  Mems<Int> desc_offsets;
  Mems<Char8> descs;
  const UInt magic = f.getUInt();
  const UInt version = f.getVarUInt();
  if (f.ok() && magic == GobjMagic && version <= GobjVersion && loadTable(f, version, desc_offsets, descs) &&
      loadObjects(f, path)) {
    // Linking waits until all objects are loaded, since an entry may name a parent of any kind,
    // stored before or after its child.
    for (Int i = 0; i < objs.elms(); i++) {
      const ObjEntry &e = objs[i];
      // desc_offsets is filled for version 0 alone; otherwise it is empty and must not be indexed.
      if (desc_offsets.elms() && desc_offsets[i] >= 0)
        if (GuiObj *o = obj(GUI_OBJ_TYPE(e.type), e.index)) o->descSet(Str(descs.data() + desc_offsets[i]));
      // A root's parent kind GO_NONE has no list, so obj gives null and the root stays unlinked.
      if (GuiObj *parent = obj(GUI_OBJ_TYPE(e.parent_type), e.parent_index, UInt(e.parent_tab)))
        if (GuiObj *o = obj(GUI_OBJ_TYPE(e.type), e.index)) *parent += *o;
    }
    if (f.ok()) return true;
  }
  del();
  return false;
}

Bool GuiObjs::save(File &f, const Str &path) const {
  f.putUInt(GobjMagic);
  f.putByte(Byte(GobjVersion));
  f.putUInt(UInt(names.elms()));
  if (names.elms()) f.putN(names.data(), names.elms());
  f.putUInt(UInt(objs.elms()));
  for (const ObjEntry &e : objs)
    f.putPacked(e.type, e.parent_type, Byte(0), Byte(0), e.index, e.parent_index, e.parent_tab, e.name);
  GuiObjs &self = const_cast<GuiObjs &>(*this);  // the lists are only read
  // Writing kinds in type order and each list from its start lets loadObjects rebuild the same
  // indices by adding at the end.
  for (Int t = GO_BUTTON; t < GO_TAB; t++) {
    const GuiKindList kind = GuiObjsKinds::Of(self, GUI_OBJ_TYPE(t));
    for (Int i = 0; i < kind.elms(); i++) {
      f.putByte(Byte(t));
      if (!kind.at(*kind.objs, i).save(f, path)) return false;
    }
  }
  return f.ok();
}

Bool GuiObjs::save(const Str &name) const {
  File data;
  // Objects are saved relative to the target's folder, though the data goes to memory first. The
  // position returns to 0 so that the copy starts at the magic.
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

Bool GuiObjs::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  // A file that can't be opened empties the container too, as any other failed load does.
  del();
  return false;
}

Bool GuiObjs::load(const UID &id) {
  Char file_name[UID::FileNameLength + 1];
  return load(id.valid() ? Str(id.fileName(file_name)) : Str());
}

void GuiObjs::loadOrExit(const Str &name) {
  if (!load(name))
    ErrorExit(LanguageText(Str("Can't load Gui Objects \"") + name + "\"", LANG_POLISH,
                           Str(u"Nie można wczytać obiektów interfejsu \"") + name + "\""));
}

void GuiObjs::loadOrExit(const UID &id) {
  Char file_name[UID::FileNameLength + 1];
  loadOrExit(id.valid() ? Str(id.fileName(file_name)) : Str());
}
}  // namespace XN
