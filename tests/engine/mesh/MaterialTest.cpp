/*
 * Checks the values Material derives, its technique changes, what its set calls send to the
 * shaders, and what deletion leaves behind. Tests write plain fields directly, and validate() then
 * turns them into the parameter block, the glow byte and the alpha-test and depth-write flags, so
 * it usually follows an edit. Binding tests run each set call through a recorder that reports
 * uploads and image binds as a short string; an empty one means nothing was sent. Those calls
 * share global state, such as the current material, the render mode and the blend factor, so the
 * order of calls within a test matters.
 */
#include "mesh/Material.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "image/Image.h"

using namespace XN;

namespace {
// Reads multi_params as 18 consecutive floats, which holds only while the data from that member on
// is a packed run of floats. Adding or reordering a field shifts the positions the expected lists
// rely on.
std::vector<Flt> MultiFloats(const Material &m) {
  const Flt *f = reinterpret_cast<const Flt *>(&m.multi_params);
  return std::vector<Flt>(f, f + 18);
}

TEST(Material, DefaultsAndDerivedValues) {
  Material m;
  EXPECT_EQ(m.color, Vec4(1, 1, 1, 1));
  EXPECT_EQ(m.bump, 0.03f);
  EXPECT_EQ(m.detail_power, 0.3f);
  EXPECT_EQ(m.reflection, 0.2f);
  EXPECT_EQ(m.cull, 1);
  EXPECT_FALSE(m.alpha_test);
  EXPECT_TRUE(m.depth_write);
  EXPECT_EQ(m.glowByte(), 0);
  EXPECT_EQ(m.draw_list[3], -1);
  EXPECT_EQ(MultiFloats(m), (std::vector<Flt>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0}));

  // With images the channels come from the packed normal image.
  Image normal, detail, color;
  m.normal_map = &normal;
  m.detail_map = &detail;
  m.color_map = &color;
  m.specular = 0.5f, m.glow = 0.25f, m.normal = 2;
  m.validate();
  // Floats 4 to 7 multiply the packed image's channels and 8 to 11 are their offsets. Specular 0.5
  // and glow 0.25 have offset 0, while normal 2 becomes x 4 - 2, mapping a stored 0..1 to -2..2.
  // Detail power 0.3 becomes 0.3 and -0.15, centring it on zero.
  EXPECT_EQ(MultiFloats(m), (std::vector<Flt>{1, 1, 1, 1, 0.5f, 4, 0.25f, 4, 0, -2, 0, -2, 1, 4, 0.3f, -0.15f, 0.03f, 0}));

  struct GlowCase {
    Flt glow;
    Byte byte;
  };
  // Glow is limited to 0..1 and scaled by 255 without truncation: 0.5 gives 127.5 and so 128,
  // 0.002 gives 0.51 and so 1, while 2 and -1 end at 255 and 0.
  for (GlowCase c : {GlowCase{0.5f, 128}, {2, 255}, {-1, 0}, {1, 255}, {0.002f, 1}}) {
    m.glow = c.glow;
    EXPECT_EQ(m.validate().glowByte(), c.byte) << c.glow;
  }

  struct TechCase {
    Int technique;
    const char *predicates;  // alpha, blend, blend light, alpha test, nrm, pos2, alpha_test, depth_write
  };
  // The last two digits are fields set by validate(), the others are method results, and they can
  // differ: technique 9 has hasAlphaTest() true but alpha_test false, while technique 1 has both
  // true.
  const TechCase techs[] = {
      {0, "00000001"}, {1, "10010011"}, {2, "00000001"}, {3, "10011011"}, {4, "10010111"},  {5, "11000000"},
      {6, "11100000"}, {7, "11101000"}, {8, "11100100"}, {9, "11110001"}, {10, "11111001"}, {11, "11110101"},
  };
  for (const TechCase &c : techs) {
    m.technique = c.technique;
    m.validate();
    std::string got;
    for (Bool b : {m.hasAlpha(), m.isBlend(), m.isBlendLight(), m.hasAlphaTest(), m.isNrmVariant(), m.isPos2Variant(), m.alpha_test, m.depth_write})
      got += b ? '1' : '0';
    EXPECT_EQ(got, c.predicates) << c.technique;
  }
}

TEST(Material, BlendLightAndTextureChanges) {
  struct BlendCase {
    Int technique;
    Bool on;
    Bool changed;
    Int result;
    Flt alpha;
  };
  // Switching on turns 1 into 9, 3 into 10 and 4 into 11 and sets the colour alpha to 1; switching
  // off goes back and sets 0.5. When nothing changes, the call returns false and the 0.7 stays.
  const BlendCase blends[] = {
      {0, true, false, 0, 0.7f}, {5, true, false, 5, 0.7f}, {3, true, true, 10, 1}, {1, true, true, 9, 1},
      {4, true, true, 11, 1},    {9, false, true, 1, 0.5f}, {11, false, true, 4, 0.5f}, {3, false, false, 3, 0.7f},
  };
  for (const BlendCase &c : blends) {
    Material m;
    m.technique = c.technique;
    m.color.w = 0.7f;
    EXPECT_EQ(m.setBlendLight(c.on), c.changed) << c.technique;
    EXPECT_EQ(m.technique, c.result) << c.technique;
    EXPECT_EQ(m.color.w, c.alpha) << c.technique;
  }

  struct TextureCase {
    const char *what;
    Int technique;
    Flt normal, bump;
    UInt from, to;
    Int result_technique;
    Flt alpha, result_normal, result_bump;
  };
  // After the two flag sets come the expected technique, alpha, normal and bump. A normal of 0.4
  // survives the change from normal to bump, but 0.0001 counts as none and returns to 1, with bump
  // back at 0.03.
  const TextureCase textures[] = {
      {"alpha appears", 0, 1, 0.03f, 0, MTF_COLOR | MTF_ALPHA, 1, 0.5f, 1, 0.03f},
      {"alpha appears on a blend", 5, 1, 0.03f, 0, MTF_COLOR | MTF_ALPHA, 5, 1, 1, 0.03f},
      {"alpha goes", 10, 1, 0.03f, MTF_ALPHA, 0, 0, 1, 1, 0.03f},
      {"normal to bump keeps normal", 0, 0.4f, 0.03f, MTF_NORMAL, MTF_BUMP, 0, 1, 0.4f, 0.03f},
      {"normal to bump, no normal", 0, 0.0001f, 0.0001f, MTF_NORMAL, MTF_BUMP, 0, 1, 1, 0.03f},
      {"bump goes", 0, 0.4f, 0.03f, MTF_BUMP, 0, 0, 1, 0, 0},
      {"normal appears", 0, 0.4f, 0.03f, 0, MTF_NORMAL, 0, 1, 1, 0.03f},
  };
  for (const TextureCase &c : textures) {
    Material m;
    m.technique = c.technique;
    m.normal = c.normal, m.bump = c.bump;
    m.texturesChanged(c.from, c.to);
    EXPECT_EQ(m.technique, c.result_technique) << c.what;
    EXPECT_EQ(m.color.w, c.alpha) << c.what;
    EXPECT_EQ(m.normal, c.result_normal) << c.what;
    EXPECT_EQ(m.bump, c.result_bump) << c.what;
  }
  Material m;
  m.texturesChanged(0, MTF_SPECULAR | MTF_GLOW);
  EXPECT_EQ(m.specular, 1);
  EXPECT_EQ(m.glowByte(), 255);
}

// Records what the set operations bind and upload: the "Material" parameter's changed flag and
// the image slots, both cleared before each call. A "Material" parameter it defines itself is
// undefined again at the end, so a shader file loaded later can define it with its own layout.
struct MaterialRecorder {
  ShaderParam &param = *ShaderParams.get(Str8("Material"));
  ShaderImage &col = *ShaderImages.get(Str8("Col"));
  ShaderImage &col2 = *ShaderImages.get(Str8("Col2"));
  ShaderImage &nrm = *ShaderImages.get(Str8("Nrm"));

  // Set only when this recorder supplied the layout, so the destructor leaves a parameter defined
  // elsewhere alone.
  Bool defined = false;

  MaterialRecorder() {
    if (!param.data) {
      defined = true;
      param.define(64, 64, 0);
      param.translation.setNum(1);
      param.translation[0] = ShaderTranslation{0, 0, 64};
      param.optimize();
    }
    MaterialClear();
  }
  ~MaterialRecorder() {
    MaterialClear();
    // The slots may still point at a test's local images. Those die before the recorder, which is
    // declared first, so the pointers are dropped here.
    col.image = col2.image = nrm.image = nullptr;
    if (defined) param.del();
  }
  // "u" for an upload, "c" for a colour image bound (and so on), after one call.
  template <typename F> std::string call(F f) {
    *param.changed = 0;
    col.image = col2.image = nrm.image = nullptr;
    f();
    // Letters are appended in a fixed order, upload, Col, Col2, Nrm, so results can be compared as
    // whole strings.
    std::string got;
    if (*param.changed) got += 'u';
    if (col.image) got += 'c';
    if (col2.image) got += '2';
    if (nrm.image) got += 'n';
    return got;
  }
};

TEST(Material, SetOperationsBindOncePerMaterial) {
  MaterialRecorder rec;
  Image color, normal;
  Material m;
  m.color_map = &color;
  m.color.x = 0.25f;
  m.validate();
  EXPECT_EQ(rec.call([&] { m.set(); }), "uc");
  EXPECT_EQ(reinterpret_cast<const Flt *>(rec.param.data)[0], 0.25f);
  EXPECT_EQ(rec.call([&] { m.set(); }), "");
  MaterialClear();
  EXPECT_EQ(rec.call([&] { m.set(); }), "uc");
  m.validate();  // a changed material applies again
  EXPECT_EQ(rec.call([&] { m.setSimple(); }), "uc");
  // Empty because the set calls share one record of the current material: setSimple() has just
  // applied it, so setAmbient() finds nothing to do.
  EXPECT_EQ(rec.call([&] { m.setAmbient(); }), "");

  // Glow through the blend factor: a glowing opaque material binds on every solid call.
  m.glow = 1;
  m.validate();
  Renderer.glow = false;
  EXPECT_EQ(rec.call([&] { m.setSolid(); }), "uc");
  EXPECT_EQ(rec.call([&] { m.setSolid(); }), "uc");
  EXPECT_EQ(D.blendFactor.a, 0);
  m.technique = MT_ALPHA_TEST;
  m.validate();
  EXPECT_EQ(rec.call([&] { m.setSolid(); }), "uc");
  // The alpha-tested material is skipped on the repeat, unlike the opaque one, and its glow of 1
  // stands in the blend factor as 255 rather than 0.
  EXPECT_EQ(rec.call([&] { m.setSolid(); }), "");
  EXPECT_EQ(D.blendFactor.a, 255);
  EXPECT_TRUE(Renderer.glow);

  // The per-mode forms bind what their pass needs.
  struct ModeCase {
    Int mode, technique;
    Bool normal_image;
    const char *got;
  };
  // Every row has a colour map, so a missing "c" means the pass did not ask for it. Mode 4 uploads
  // only parameters for technique 0, adds the colour image for 1, and binds the normal image
  // instead for 3.
  const ModeCase modes[] = {
      {0, 0, false, "uc"}, {4, 0, false, "u"},   {4, 1, false, "uc"}, {4, 3, true, "un"}, {6, 0, false, ""},
      {6, 4, false, "uc"}, {10, 9, false, "uc"}, {10, 5, false, ""},  {7, 0, true, "ucn"}, {11, 0, false, ""},
  };
  for (const ModeCase &c : modes) {
    // A new material for each row, destroyed at the end of the pass through the loop, so no row is
    // skipped as already current.
    Material k;
    k.color_map = &color;
    if (c.normal_image) k.normal_map = &normal;
    k.technique = c.technique;
    k.validate();
    Renderer.mode = RENDER_MODE(c.mode);
    EXPECT_EQ(rec.call([&] { k.setForRenderMode(); }), c.got) << c.mode << " " << c.technique;
  }
  // The mode is global and would otherwise carry over into later tests.
  Renderer.mode = RM_NONE;

  // Multi-material slots: "Col2" for slot 2; outside 0 to 3 nothing.
  EXPECT_EQ(rec.call([&] { m.setMulti(2); }), "2");
  EXPECT_EQ(rec.call([&] { m.setMulti(2); }), "");
  EXPECT_EQ(MaterialMulti[2], &m);
  EXPECT_EQ(rec.call([&] { m.setMulti(4); }), "");
  EXPECT_EQ(rec.call([&] { m.setMulti(-1); }), "");
}

TEST(Material, DeleteDropsItsCombinations) {
  Material a, b, c;
  // The container is global and may already hold entries, so counts are compared with this
  // starting value.
  Int before = MultiMaterials.elms();
  MultiMaterials.get(MaterialCombo{{&a, &b, nullptr, nullptr}});
  // Here a sits in the last slot and above in the first, so a.del() has to look beyond the leading
  // slot: the count falls from before + 3 to before + 1.
  MultiMaterials.get(MaterialCombo{{&b, nullptr, nullptr, &a}});
  MaterialComboData *kept = MultiMaterials.get(MaterialCombo{{&b, &c, nullptr, nullptr}});
  EXPECT_EQ(kept->m[1], &c);
  EXPECT_EQ(kept->draw_list, -1);
  ASSERT_EQ(MultiMaterials.elms(), before + 3);
  a.del();
  EXPECT_EQ(MultiMaterials.elms(), before + 1);
  EXPECT_NE(MultiMaterials.find(MaterialCombo{{&b, &c, nullptr, nullptr}}), nullptr);
  b.del();
  EXPECT_EQ(MultiMaterials.elms(), before);
}

// A deleted material is no longer the current one: a material made later at the same address
// (the next test's local, say) binds its own images on its first set instead of being skipped.
TEST(Material, DeletedMaterialIsForgottenAsCurrent) {
  MaterialRecorder rec;
  Image color;
  // Raw aligned storage puts both materials at one address for certain, which two separate locals
  // would not guarantee. Each placement new then needs its own explicit destructor call.
  alignas(Material) unsigned char storage[sizeof(Material)];
  Material *first = new (storage) Material;
  first->set();
  first->setMulti(1);
  first->~Material();
  EXPECT_EQ(MaterialCurrent, nullptr);
  EXPECT_EQ(MaterialMulti[1], nullptr);
  Material *second = new (storage) Material;
  second->color_map = &color;
  EXPECT_EQ(rec.call([&] { second->set(); }), "uc");
  second->~Material();
}

TEST(Material, CopiesAndResets) {
  Image color;
  Material m;
  m.color_map = &color;
  m.user_type_name = "stone";
  m.technique = MT_BLEND;
  m.draw_uses = 3;
  m.validate();
  Material copy(m);
  EXPECT_EQ(copy.color_map.get(), &color);
  EXPECT_EQ(std::string(copy.user_type_name), "stone");
  // MT_BLEND turns depth writing off when the source is validated, and the copy shows this without
  // a validate() call of its own.
  EXPECT_FALSE(copy.depth_write);
  EXPECT_EQ(copy.draw_uses, 3);
  copy.reset();
  EXPECT_EQ(copy.color_map.get(), nullptr);
  EXPECT_EQ(copy.technique, 0);
  EXPECT_TRUE(copy.depth_write);
}
}  // namespace
