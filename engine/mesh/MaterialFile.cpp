// Material files: "MTRL", a version, the material's fields. Versions 0 to 8 are read (fields a
// version lacks take fixed values), 8 is written. Every field is read and checked before any
// image is looked up, so a damaged or cut file loads nothing and leaves MaterialDefault.
#include <cstring>

#include "services/ProcessCalls.h"
#include "cache/Enum.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "mesh/Material.h"
#include "platform/PathSplit.h"

namespace XN {
namespace {
constexpr UInt MaterialMagic = 0x4C52544D;  // "MTRL"
constexpr UInt MaterialVersion = 8;
// The application flag that turns the blended alpha-tested techniques back into plain ones.
constexpr UInt MaterialNoTestBlendFlag = 0x100000;

enum MaterialImageSlot { MI_COLOR, MI_NORMAL, MI_DETAIL, MI_MACRO, MI_REFLECTION, MI_LUMINANCE, MI_NUM };

// What a body holds before it is applied.
struct MaterialRead {
  MaterialParams params;
  Byte cull = 1, technique = 0;
  Str images[MI_NUM];
  Str8 user_shader, user_type;
  Bool bad = false;  // a length beyond the file's end in a form that does not clear ok itself
};

// The 32-bit length form, refused (bad) when the text would run past the file's end.
void ReadStr32(File &f, Str &text, Bool &bad) {
  UInt word = 0;
  f.get(word);
  Long bytes = Long(word & 0x7FFFFFFF) * ((word >> 31) ? 2 : 1);
  if (!f.ok() || bytes > f.left()) {
    bad = true;
    return;
  }
  f.pos(f.pos() - 4);
  f.getStr32(text);
}
void ReadStr32(File &f, Str8 &text, Bool &bad) {
  Str wide;
  ReadStr32(f, wide, bad);
  text = wide;
}
void ReadStr8Z(File &f, Str &text) {
  Str8 narrow;
  f.getStr8Z(narrow);
  text = narrow;
}
// 80 bytes of 8-bit text; a field without a zero byte ends at the field.
void ReadFixed80(File &f, Str &text) {
  Char8 field[81] = {};
  f.get(field, 80);
  text = Str8(field);
}

// Block floats of the old versions: color, then ambient (from version 3), then the scalars.
void ReadOldParams(File &f, MaterialParams &p, UInt ver) {
  if (ver <= 2) f.getByte();  // an unused byte
  f.get(p.color);
  p.ambient = Vec(0, 0, 0);
  if (ver == 3) f.get(p.ambient);
  f.get(p.specular);
  p.shader_extra = 0;
  if (ver >= 2) f.get(p.shader_extra);
  f.get(p.glow), f.get(p.normal), f.get(p.bump);
  p.texture_scale = 1;
  f.get(p.detail_scale), f.get(p.detail_power), f.get(p.reflection);
}

void ReadBody(File &f, UInt ver, MaterialRead &r) {
  if (ver == 8) {
    r.cull = f.getByte();
    r.technique = f.getByte();
    f.get(r.params);
    for (Str &name : r.images) f.getStr(name);
    f.getStr(r.user_shader);
    f.getStr(r.user_type);
    return;
  }
  if (ver >= 4) {
    f.get(r.params);
    r.cull = f.getByte();
    r.technique = f.getByte();
    static constexpr Int five[] = {MI_COLOR, MI_NORMAL, MI_DETAIL, MI_REFLECTION, MI_LUMINANCE};
    if (ver >= 6)
      for (Str &name : r.images) ReadStr32(f, name, r.bad);
    else
      for (Int slot : five) ReadStr32(f, r.images[slot], r.bad);
    if (ver == 7) {
      ReadStr32(f, r.user_shader, r.bad);
      ReadStr32(f, r.user_type, r.bad);
    } else if (ver >= 5) {
      f.getStr8Z(r.user_shader);
    }
    return;
  }
  ReadOldParams(f, r.params, ver);
  r.cull = f.getByte();
  r.technique = f.getByte();
  if (ver == 0) {
    Byte t = r.technique;
    r.technique = t == 1 ? MT_ALPHA_TEST : t == 4 ? MT_FUR : t == 5 ? MT_ALPHA_TEST_NRM : MT_DEFAULT;
  }
  static constexpr Int four[] = {MI_COLOR, MI_NORMAL, MI_DETAIL, MI_REFLECTION};
  static constexpr Int five[] = {MI_COLOR, MI_NORMAL, MI_DETAIL, MI_REFLECTION, MI_LUMINANCE};
  if (ver == 3)
    for (Int slot : five) ReadStr8Z(f, r.images[slot]);
  else
    for (Int slot : four) ver == 0 ? ReadFixed80(f, r.images[slot]) : ReadStr8Z(f, r.images[slot]);
  if (r.technique == MT_FUR) {  // fur kept its detail power in the colour's alpha
    r.params.detail_power = r.params.color.w;
    r.params.color.w = 1;
  }
}

Int UserIndex(const Enum *e, const Str8 &name) { return e ? e->find(name) : 0; }

ImagePtr *ImageSlot(Material &m, Int slot) {
  ImagePtr *slots[MI_NUM] = {&m.color_map, &m.normal_map, &m.detail_map, &m.macro_map, &m.reflection_map, &m.luminance_map};
  return slots[slot];
}
}  // namespace

Bool Material::loadData(File &f, CChar *path) {
  UInt ver = f.getVarUInt();
  MaterialRead r;
  if (f.ok() && ver <= MaterialVersion) ReadBody(f, ver, r);
  if (!f.ok() || r.bad || ver > MaterialVersion) {
    reset();
    return false;
  }
  static_cast<MaterialParams &>(*this) = r.params;
  cull = r.cull;
  technique = r.technique;
  for (Int slot = 0; slot < MI_NUM; slot++) {
    ImagePtr &image = *ImageSlot(*this, slot);
    if (r.images[slot].length()) image.require(r.images[slot], path);
    else image.clear();
  }
  user_shader_name = r.user_shader;
  user_type_name = r.user_type;
  user_shader = ver >= 5 ? UserIndex(MaterialUserShaderEnum, user_shader_name) : 0;
  user_type = ver >= 7 ? UserIndex(MaterialUserTypeEnum, user_type_name) : 0;
  if (!ProcessServices.used().flagged(APP_FLAG(MaterialNoTestBlendFlag)) || !setBlendLight(false)) validate();
  return true;
}

Bool Material::load(File &f, CChar *path) {
  if (f.getUInt() == MaterialMagic && f.ok()) return loadData(f, path);
  reset();
  return false;
}

Bool Material::load(const Str &name) {
  File f;
  if (f.read(name)) return load(f, PathParent(name));
  reset();
  return false;
}

Bool Material::saveData(File &f, CChar *path) const {
  f.putVarUInt(MaterialVersion);
  f.putByte(cull).putByte(Byte(technique));
  f.put(params());
  for (const ImagePtr *image : {&color_map, &normal_map, &detail_map, &macro_map, &reflection_map, &luminance_map})
    f.putStr(Str(*image ? ImagePtr::cache().name(image->get(), path) : nullptr));
  f.putStr(user_shader_name);
  f.putStr(user_type_name);
  return f.ok();
}

Bool Material::save(File &f, CChar *path) const {
  f.putUInt(MaterialMagic);
  return saveData(f, path);
}

Bool Material::save(const Str &name) const {
  File data;
  if (!data.writeMem() || !save(data, PathParent(name)) || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}
}  // namespace XN
