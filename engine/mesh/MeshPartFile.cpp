// The part and level bodies of the mesh files ("MSHP" and "MSHL" alone in a file): part
// versions 0 to 5 read, 5 written, and the part and level forms inside mesh versions 0 and 1.
#include <cstring>

#include "file/File.h"
#include "mesh/MeshFile.h"
#include "mesh/MeshLod.h"
#include "string/Str8.h"

namespace XN {
namespace {
constexpr UInt MeshPartVersion = 5;

// How an old part form lays out what comes before its geometry.
enum OldNames : Byte { NAMES_STR32, NAMES_STR8Z, NAME_FIXED80 };
struct OldPartForm {
  Int name_bytes;    // 32, or 16 in the oldest forms
  Bool flag_byte;    // version 4: the current flag, drawMask and drawGroupId
  Int skip_after_flag;
  Bool heightmap;
  Int skip_after_heightmap;
  OldNames names;
};

// An old name field: text up to its first zero byte or its end, into the 32-byte name.
void ReadPartName(File &f, MeshPart &part, Int bytes) {
  Char8 name[32] = {};
  f.get(name, bytes);
  name[31] = 0;
  part.setName(name);
}

// Old flag bits: 1 hidden, 4 marked.
Byte PartFlagFromOld(Byte old) { return Byte((old & 1 ? PART_HIDDEN : 0) | (old & 4 ? PART_MARKED : 0)); }

Bool ReadOldPart(MeshPart &part, File &f, const OldPartForm &form, CChar *path) {
  ReadPartName(f, part, form.name_bytes);
  if (form.flag_byte) {
    part.flag = f.getByte();
    f.get(part.vtxHeightmap);
    f.get(part.drawMask);
    f.get(part.drawGroupId);
  } else {
    f.getByte();
    part.flag = PartFlagFromOld(f.getByte());
    f.pos(f.pos() + form.skip_after_flag);
    if (form.heightmap) f.get(part.vtxHeightmap);
    f.pos(f.pos() + form.skip_after_heightmap);
  }
  // The default variation's material first, then material1 to material3.
  MaterialPtr *slots[4] = {&part.defaultVariation.material, &part.material1, &part.material2, &part.material3};
  for (Int i = 0; i < (form.names == NAME_FIXED80 ? 1 : 4); i++) {
    Str name;
    if (form.names == NAMES_STR32) f.getStr32(name);
    else if (form.names == NAMES_STR8Z) {
      Str8 text;
      f.getStr8Z(text);
      name = text;
    } else {
      Char8 text[81] = {};
      f.get(text, 80);
      name = Str8(text);
    }
    if (!f.ok()) return false;
    slots[i]->require(name, path);
  }
  return f.ok();
}

Bool ReadPart(MeshPart &part, File &f, CChar *path) {
  f.get(part.name, 32);
  part.name[31] = 0;
  part.flag = f.getByte();
  f.get(part.vtxHeightmap);
  f.get(part.drawMask);
  f.get(part.drawGroupId);
  if (!part.material1.load(f, path) || !part.material2.load(f, path) || !part.material3.load(f, path) ||
      !part.defaultVariation.material.load(f, path))
    return false;
  Long n = f.getVarUInt();
  if (!f.ok() || n > f.left()) return false;  // each reference takes a byte at least
  part.variationSlots.setNum(Int(n));
  for (Variation &v : part.variationSlots)
    if (!v.material.load(f, path)) return false;
  return true;
}

// The geometry and buffers after the settings, then the materials' key and the techniques.
Bool ReadPartBodies(MeshPart &part, File &f) {
  if (!f.ok() || !part.base.load(f) || !part.render.load(f) || !f.ok()) {
    part.del();
    return false;
  }
  part.setMultiKey();
  part.setShader(0);
  return true;
}

const OldPartForm OldPartForms[5] = {
    {16, false, 20, false, 0, NAMES_STR8Z},  // 0
    {32, false, 20, false, 0, NAMES_STR32},  // 1
    {32, false, 1, true, 20, NAMES_STR32},   // 2
    {32, false, 0, true, 0, NAMES_STR32},    // 3
    {32, true, 0, false, 0, NAMES_STR32},    // 4
};
}  // namespace

Bool MeshPart::load(File &f, CChar *path) {
  del();
  UInt version = f.getVarUInt();
  Bool ok = f.ok() && version <= MeshPartVersion &&
            (version == MeshPartVersion ? ReadPart(*this, f, path) : ReadOldPart(*this, f, OldPartForms[version], path));
  if (ok) return ReadPartBodies(*this, f);
  del();
  return false;
}

Bool MeshPart::loadVersion1(File &f, CChar *path) {
  del();
  if (ReadOldPart(*this, f, {16, false, 0, false, 0, NAMES_STR8Z}, path)) return ReadPartBodies(*this, f);
  del();
  return false;
}

Bool MeshPart::loadVersion0(File &f, CChar *path) {
  del();
  if (ReadOldPart(*this, f, {16, false, 0, false, 0, NAME_FIXED80}, path)) return ReadPartBodies(*this, f);
  del();
  return false;
}

Bool MeshPart::save(File &f, CChar *path) const {
  Char8 text[32] = {};  // the name and zeros after it, never what follows its end in memory
  std::memcpy(text, name, strnlen(name, 31));
  f.putVarUInt(MeshPartVersion);
  f.put(text, 32);
  f.putPacked(flag, vtxHeightmap, drawMask, drawGroupId);
  for (const MaterialPtr *m : {&material1, &material2, &material3, &defaultVariation.material}) m->save(f, path);
  f.putVarUInt(UInt(variationSlots.elms()));
  for (const Variation &v : variationSlots) v.material.save(f, path);
  return base.save(f) && render.save(f) && f.ok();
}

Bool MeshPart::loadFile(File &f, CChar *path) {
  if (f.getUInt() == MeshMagicMSHP && f.ok()) return load(f, path);
  del();
  return false;
}

Bool MeshPart::saveFile(File &f, CChar *path) const {
  f.putUInt(MeshMagicMSHP);
  return save(f, path);
}

Bool MeshLod::load(File &f, CChar *path) {
  del();
  UInt version = f.getVarUInt();
  Int parts = f.getInt();
  Flt d = 0;
  f.get(d);
  // Each part body takes well over 32 bytes.
  if (f.ok() && version == 0 && parts >= 0 && Long(parts) * 32 <= f.left()) {
    create(parts);
    dist = d;
    Bool ok = true;
    for (MeshPart &p : this->parts)
      if (!(ok = p.load(f, path))) break;
    if (ok && f.ok()) return true;
  }
  del();
  return false;
}

Bool MeshLod::loadVersion1(File &f, CChar *path) {
  del();
  Int parts = f.getInt();
  if (f.ok() && parts >= 0 && Long(parts) * 16 <= f.left()) {
    create(parts);
    Bool ok = true;
    for (MeshPart &p : this->parts)
      if (!(ok = p.loadVersion1(f, path))) break;
    if (ok && f.ok()) return true;
  }
  del();
  return false;
}

Bool MeshLod::save(File &f, CChar *path) const {
  f.putByte(0).putInt(partCount());
  f.put(dist);
  for (const MeshPart &p : parts)
    if (!p.save(f, path)) return false;
  return f.ok();
}

Bool MeshLod::loadFile(File &f) {
  if (f.getUInt() == MeshMagicMSHL && f.ok()) return load(f, nullptr);
  del();
  return false;
}

Bool MeshLod::saveFile(File &f) const {
  f.putUInt(MeshMagicMSHL);
  return save(f, nullptr);
}
}  // namespace XN
