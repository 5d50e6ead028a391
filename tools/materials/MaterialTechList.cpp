#include "MaterialTechList.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "graphics/Display.h"
#include "graphics/ShaderChoice.h"
#include "image/Image.h"
#include "mesh/DefaultShader.h"
#include "mesh/Material.h"
#include "mesh/MeshBase.h"
#include "shader/ShaderSets.h"
#include "shader/TechNames.h"

namespace XN {
namespace {
constexpr UInt HeightmapBase = VERTEX_POSITION | VERTEX_NORMAL, HeightmapAdds = VERTEX_TANGENT | VERTEX_UV0;

// The vertex formats of heightmap parts; multi marks those with blend weights.
std::vector<UInt> HeightmapFormats(Bool multi) {
  std::vector<UInt> out;
  for (UInt colour : {0u, UInt(VERTEX_COLOR)})
    for (UInt adds : {0u, HeightmapAdds}) out.push_back(HeightmapBase | colour | adds | (multi ? UInt(VERTEX_MATERIAL) : 0u));
  return out;
}

MaterialShaderSettings SettingsFor(Int bump_mode, Bool default_flag, RENDER_PATH type) {
  MaterialShaderSettings s;
  s.bumpMode = bump_mode;
  s.detailMode = s.reflectMode = 2;
  s.macroEnabled = s.groupBEnabled = true;
  s.shaderModel = SM_GL;
  s.typeRequested = type;
  s.defaultShaderFlag = default_flag;
  s.needDeferred = s.needForward = true;  // they only turn slots on
  return s;
}

// What the choice reads of a material, through the engine's own level functions, for every bump
// mode or for one; the levels alone for the entries of a blended list (the choice reads only
// those of them).
std::vector<Int> Signature(const Material &m, const std::vector<UInt> &formats, Bool levels_only, Int bump_mode = -1) {
  std::vector<Int> sig;
  if (!levels_only) sig = {m.technique, m.hasAlphaTest(), m.luminance_map != nullptr, m.ambient.x > 0 || m.ambient.y > 0 || m.ambient.z > 0};
  for (UInt vtx : formats) {
    sig.push_back(MaterialTexLevel(m, vtx));
    sig.push_back(MaterialReflectUsable(m, vtx));
    for (Int lod : {0, 1}) sig.push_back(MaterialMacroUsable(m, vtx, lod));
    for (Bool e : {false, true}) {
      sig.push_back(MaterialDetailUsable(m, vtx, e));
      for (Int mode = 0; mode <= 3; mode++)
        if (bump_mode < 0 || mode == bump_mode) sig.push_back(MaterialBumpLevel(m, vtx, e, SettingsFor(mode, true, RT_DEFERRED)));
    }
  }
  return sig;
}

// Every technique but fur (listed whole by FurNames; or the plain one alone for the levels),
// image combination and bump, normal and ambient setting; one material per signature.
struct MaterialSpace {
  Image image;  // stands for every image: only presence is read
  std::vector<Material> all;

  MaterialSpace(Bool need_base, Bool levels_only, const std::vector<UInt> &formats) {
    std::set<std::vector<Int>> seen;
    for (Int technique = 0; technique < (levels_only ? 1 : Int(MT_NUM)); technique++) {
      if (technique == MT_FUR) continue;
      for (Int images = need_base ? 1 : 0; images < 64; images += need_base ? 2 : 1)
        for (Flt bump : {0.0f, 0.03f, 0.05f})
          for (Flt normal : {0.0f, 1.0f})
            for (Flt ambient : {0.0f, 0.5f}) add(technique, images, bump, normal, ambient, levels_only, formats, seen);
    }
  }
  void add(Int technique, Int images, Flt bump, Flt normal, Flt ambient, Bool levels_only, const std::vector<UInt> &formats,
           std::set<std::vector<Int>> &seen) {
    Material m;
    ImagePtr *maps[6] = {&m.color_map, &m.normal_map, &m.detail_map, &m.macro_map, &m.reflection_map, &m.luminance_map};
    for (Int i = 0; i < 6; i++)
      if (images & (1 << i)) *maps[i] = &image;
    m.bump = bump;
    m.normal = normal;
    m.ambient = Vec(ambient, ambient, ambient);
    m.technique = technique;
    m.validate();
    if (seen.insert(Signature(m, formats, levels_only)).second) all.push_back(m);
  }
};

// For one vertex format and bump mode most of a space's materials, and of the lists' pairs of
// first and further entries, read alike (their signatures differ only in other formats or
// modes): the ones with a signature of their own there.
template <typename Item, typename Sign> std::vector<Item> Distinct(const std::vector<Item> &items, Sign sign) {
  std::set<std::vector<Int>> seen;
  std::vector<Item> out;
  for (const Item &item : items)
    if (seen.insert(sign(item)).second) out.push_back(item);
  return out;
}

// std::string and std::string_view hash alike, so a set of strings is searched by a view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct Collector {
  MaterialTechNames names;
  // The names by the choice's file name, a literal: one map lookup per literal, not per name;
  // each file's names also in a hash set, which answers the many repeated names faster than the
  // ordered list's string comparisons.
  struct FileNames {
    std::set<std::string, std::less<>> *list = nullptr;
    std::unordered_set<std::string, TextHash, std::equal_to<>> seen;
  };
  std::map<CChar8 *, FileNames> files;
  TechChoice choice;  // its name's block is reused from call to call
  // The set keys already named: most inputs give a key seen before, and naming a set's
  // techniques is the costly part.
  std::set<std::array<Byte, sizeof(ForwardKey)>> forwardSeen;
  std::set<std::array<Byte, sizeof(BlendLightKey)>> blendLightSeen;

  template <typename Key> static Bool FirstTime(std::set<std::array<Byte, sizeof(Key)>> &seen, const Key &key) {
    std::array<Byte, sizeof(Key)> bytes;
    std::copy(std::begin(key.b), std::end(key.b), bytes.begin());
    return seen.insert(bytes).second;
  }

  void slots(const MaterialList *list, UInt vtx, Int lod, Bool allow, const MaterialShaderSettings &s) {
    for (Int slot = 0; slot <= 10; slot++) one(slot, list, vtx, lod, allow, s);
    ForwardKey forward;
    if (DefaultForwardKey(list, vtx, lod, allow, s, forward) && FirstTime(forwardSeen, forward)) {
      Str8 techs[14];
      ForwardTechNames(forward, true, techs);
      for (const Str8 &t : techs)
        if (t.length()) add("Forward", t);
    }
  }
  // Adds the name unless the file's list has it; no copy of a name already there.
  void add(CChar8 *file, const Str8 &name) {
    FileNames &f = files[file];
    if (!f.list) f.list = &names[file];
    const std::string_view text(name, size_t(name.length()));
    if (f.seen.find(text) != f.seen.end()) return;
    f.seen.emplace(text);
    f.list->emplace(text);
  }
  void one(Int slot, const MaterialList *list, UInt vtx, Int lod, Bool allow, const MaterialShaderSettings &s) {
    if (DefaultShaderName(slot, list, vtx, lod, allow, s, choice)) add(choice.file, choice.name);
  }
  void blendLight(const MaterialList *list, UInt vtx, const MaterialShaderSettings &s) {
    BlendLightKey key;
    if (!DefaultBlendLightKey(list, vtx, s, key) || !FirstTime(blendLightSeen, key)) return;
    Str8 techs[7];
    BlendLightTechNames(key, true, techs);
    for (const Str8 &t : techs) add("Blend Light", t);
  }
};
}  // namespace

namespace {
// Fur parts are any mesh with normals and texture coordinates: every skin, size and texture
// digit of the base and the shells.
void FurNames(Collector &c) {
  for (Int skin = 0; skin < 2; skin++)
    for (Int tex = 0; tex < 2; tex++) {
      c.add("Fur", TechNameFurBase({skin, tex}));
      for (Int size = 0; size < 2; size++) c.add("Fur", TechNameFurSoft({skin, size, tex}));
    }
}
}  // namespace

MaterialTechNames MaterialTechsReachable() {
  Collector c;
  FurNames(c);
  std::vector<UInt> single = HeightmapFormats(false), multi = HeightmapFormats(true), all = single;
  all.insert(all.end(), multi.begin(), multi.end());
  // Skinned parts: one material over the single formats with bone weights (the levels read no
  // bone data, so the materials' signatures stay as they are).
  std::vector<UInt> singleSkinned = single, allSkinned = all;
  for (UInt vtx : single) {
    singleSkinned.push_back(vtx | VERTEX_BONES | VERTEX_WEIGHTS);
    allSkinned.push_back(singleSkinned.back());
  }
  // Light, ambient and the technique's groups, tests and fur count only for a single material.
  // A blended first material of a list gives only "Blend" names whose digits (no reflection, no
  // light, the list's texture level) single blended materials give too, so lists start with
  // the plain technique.
  MaterialSpace singles(false, false, all), firsts(false, true, all), others(true, true, all);
  using Pair = std::pair<const Material *, const Material *>;
  std::vector<const Material *> singleItems;
  for (const Material &m : singles.all) singleItems.push_back(&m);
  std::vector<Pair> pairItems;
  for (const Material &m0 : firsts.all)
    for (const Material &r : others.all) pairItems.emplace_back(&m0, &r);
  for (Int bump_mode = 0; bump_mode <= 3; bump_mode++) {
    std::vector<std::vector<const Material *>> singlesFor;
    for (UInt vtx : singleSkinned)
      singlesFor.push_back(Distinct(singleItems, [&](const Material *m) { return Signature(*m, {vtx}, false, bump_mode); }));
    // A further entry counts only with a colour map.
    std::vector<std::vector<Pair>> pairsFor;
    for (UInt vtx : multi)
      pairsFor.push_back(Distinct(pairItems, [&](const Pair &p) {
        std::vector<Int> sig = Signature(*p.first, {vtx}, false, bump_mode), further = Signature(*p.second, {vtx}, true, bump_mode);
        sig.insert(sig.end(), further.begin(), further.end());
        sig.push_back(p.second->color_map != nullptr);
        return sig;
      }));
    for (Bool flag : {false, true}) {
      MaterialShaderSettings s = SettingsFor(bump_mode, flag, RT_DEFERRED);
      for (size_t f = 0; f < singleSkinned.size(); f++)
        for (const Material *m0 : singlesFor[f]) {
          MaterialList one;
          one.m[0] = m0;
          for (Int lod : {0, 1})
            for (Bool allow : {false, true}) c.slots(&one, singleSkinned[f], lod, allow, s);
        }
      for (const Material &m0 : singles.all) {
        MaterialList one;
        one.m[0] = &m0;
        for (RENDER_PATH type : {RT_DEFERRED, RT_FORWARD, RT_SIMPLE})
          for (UInt vtx : allSkinned) c.blendLight(&one, vtx, SettingsFor(bump_mode, flag, type));
      }
      // Two or three materials: a third entry like the second reaches every larger level the
      // two could give together.
      for (size_t f = 0; f < multi.size(); f++)
        for (const auto &[m0, r] : pairsFor[f])
          for (Int count : {2, 3}) {
            MaterialList list;
            list.m[0] = m0;
            for (Int i = 1; i < count; i++) list.m[i] = r;
            for (Int lod : {0, 1})
              for (Bool allow : {false, true}) c.slots(&list, multi[f], lod, allow, s);
          }
      // The renderer's own techniques.
      c.one(1, nullptr, VERTEX_POSITION, 0, false, s);
      c.one(10, nullptr, VERTEX_POSITION, 0, false, s);
      c.one(10, nullptr, VERTEX_POSITION | VERTEX_BONES | VERTEX_WEIGHTS, 0, false, s);
    }
  }
  // The bone highlight's techniques (MeshPart::drawBoneHighlight), unskinned and skinned.
  for (CChar8 *name : {"T01010000410", "T11010000410"}) c.add("Simple", Str8(name));
  return c.names;
}
}  // namespace XN
