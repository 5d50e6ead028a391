// Material files in a temporary folder; image names resolve to dummy elements of the image cache.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "application/Application.h"
#include "cache/CacheMode.h"
#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "mesh/Material.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// The image cache gives a dummy element for every name while it lives.
struct DummyImages {
  // The initializer switches the cache mode and keeps the value the call returns, which the
  // destructor hands back. Tests declare this object before their materials, so the materials let
  // go of their images while the dummy mode still holds.
  UInt mode = ImageCache.mode(CACHE_DUMMY_ALWAYS);
  ~DummyImages() { ImageCache.mode(mode); }
};

// Bytes of a hand-made file.
struct MtrlBytes {
  // The magic is already in place, so the first byte a case appends is the version, at index 4.
  Bytes b{'M', 'T', 'R', 'L'};
  // The other writers end up here, and each returns the object, so a whole file can be written as
  // one chain in field order. Numbers go in as they lie in memory.
  MtrlBytes &raw(const void *p, size_t n) {
    b.insert(b.end(), static_cast<const Byte *>(p), static_cast<const Byte *>(p) + n);
    return *this;
  }
  MtrlBytes &byte(Byte v) { return raw(&v, 1); }
  MtrlBytes &flts(std::initializer_list<Flt> v) { return raw(v.begin(), v.size() * 4); }
  MtrlBytes &u32(UInt v) { return raw(&v, 4); }
  // The length leaves out the terminating zero, but the zero is written: "c" takes 4 + 2 bytes and
  // an empty name 4 + 1.
  MtrlBytes &str8z(const std::string &s) { return u32(UInt(s.size())).raw(s.c_str(), s.size() + 1); }
  // The field is zero-padded to 80 bytes. A name of exactly 80 characters fills it and leaves no
  // terminator.
  MtrlBytes &fixed80(const std::string &s) {
    char field[80] = {};
    std::memcpy(field, s.data(), std::min<size_t>(s.size(), 80));
    return raw(field, 80);
  }
};

Bool LoadBytes(Material &m, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return m.load(f);
}

// Equal to MaterialDefault in every stored field.
Bool IsDefault(const Material &m) {
  // The 64 bytes of parameters are compared as bits, so a negative zero or a NaN in place of a
  // default would count as a difference.
  return std::memcmp(&m.params(), &MaterialDefault.params(), 64) == 0 && m.cull == MaterialDefault.cull && m.technique == MaterialDefault.technique &&
         !m.color_map && !m.normal_map && !m.detail_map && !m.macro_map && !m.reflection_map && !m.luminance_map && !m.user_shader_name.length() &&
         !m.user_type_name.length();
}

std::string ImageName(const ImagePtr &image) { return image ? std::string(Str8(Str(ImageCache.name(image.get())))) : std::string(); }

// Saves a material with awkward values, checks the layout on disk, loads it back by name and then
// feeds every shorter prefix of the same bytes to the loader.
TEST(MaterialFile, Version8RoundTripAndPrefixes) {
  XNTest::TempFolder dir;
  DummyImages dummies;
  Material m;
  m.color = Vec4(0.1f, -0.0f, 3, 0.25f);
  m.ambient = Vec(1, 2, 3);
  // A NaN never equals itself and -0.0f equals 0, so only the memcmp checks below can show that
  // both survive bit for bit.
  UInt nan_bits = 0x7FC01234;
  std::memcpy(&m.shader_extra, &nan_bits, 4);
  m.reflection = 1e-30f;
  m.cull = 7;
  m.technique = MT_BLEND_LIGHT;
  m.color_map.require(XNTest::Name(dir / "tex/c.gfx"));
  m.luminance_map.require(XNTest::Name(dir / "l.gfx"));
  m.user_shader_name = "water";
  m.user_type_name = "stone";
  Str name = XNTest::Name(dir / "m.mtrl");
  ASSERT_TRUE(m.save(name));
  EXPECT_FALSE(std::filesystem::exists(dir / "m.mtrl@new"));

  Bytes bytes = XNTest::ReadBytes(dir / "m.mtrl");
  // Magic, version, two single bytes and the parameters: the parameter block therefore starts at
  // offset 4 + 1 + 2 = 7.
  ASSERT_GE(bytes.size(), 4u + 1 + 2 + 64);
  EXPECT_EQ(bytes[4], 8);
  EXPECT_EQ(std::memcmp(&bytes[7], &m.params(), 64), 0);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("tex"), std::string::npos);  // relative to the material's folder
  EXPECT_EQ(text.find("xn_file"), std::string::npos);

  Material back;
  ASSERT_TRUE(back.load(name));
  EXPECT_EQ(std::memcmp(&back.params(), &m.params(), 64), 0);
  EXPECT_EQ(back.cull, 7);
  EXPECT_EQ(back.technique, MT_BLEND_LIGHT);
  // Equal pointers mean that the relative names in the file resolved to the same cache elements
  // the saved material holds.
  EXPECT_EQ(back.color_map.get(), m.color_map.get());
  EXPECT_EQ(back.luminance_map.get(), m.luminance_map.get());
  EXPECT_EQ(back.normal_map.get(), nullptr);
  EXPECT_EQ(std::string(back.user_shader_name), "water");
  EXPECT_EQ(std::string(back.user_type_name), "stone");
  EXPECT_FALSE(back.depth_write);  // derived again

  // Every cut of the file fails and leaves the defaults.
  for (size_t n = 0; n < bytes.size(); n++) {
    Material cut;
    // An image held beforehand makes the check meaningful: a failed load has to release it, not
    // just leave a fresh material alone.
    cut.color_map = back.color_map;
    EXPECT_FALSE(LoadBytes(cut, Bytes(bytes.begin(), bytes.begin() + n))) << n;
    EXPECT_TRUE(IsDefault(cut)) << n;
  }
}

// Each case is a hand-written file and the values expected after loading. For files that are
// refused, the expected values are the defaults.
TEST(MaterialFile, OldVersions) {
  DummyImages dummies;
  struct Case {
    const char *what;
    Bytes bytes;
    Bool ok;
    // In the fur cases the file's colour alpha ends up in detail_power and the alpha becomes 1:
    // version 0 stores 0.6 and 0.3, and loads as alpha 1 and detail_power 0.6. Other techniques
    // keep both values as stored.
    Int technique;
    Flt color_w, detail_power, texture_scale;
    std::string color_image, luminance_image;
  };
  // Exactly as long as the fixed field, so the reader must stop at 80 characters without finding a
  // zero.
  const std::string long_name(80, 'a');
  const Case cases[] = {
      {"v0 fur", MtrlBytes().byte(0).byte(9).flts({1, 1, 1, 0.6f, 0, 0, 1, 0.03f, 4, 0.3f, 0.2f}).byte(1).byte(4).fixed80("c.gfx").fixed80("").fixed80("").fixed80("").b,
       true, MT_FUR, 1, 0.6f, 1, "c.gfx", ""},
      {"v0 unknown technique", MtrlBytes().byte(0).byte(0).flts({1, 1, 1, 0.6f, 0, 0, 1, 0.03f, 4, 0.3f, 0.2f}).byte(1).byte(7).fixed80(long_name).fixed80("").fixed80("").fixed80("").b,
       true, MT_DEFAULT, 0.6f, 0.3f, 1, long_name, ""},
      {"v2 fur", MtrlBytes().byte(2).byte(0).flts({1, 1, 1, 0.4f, 0, 0, 0, 1, 0.03f, 4, 0.3f, 0.2f}).byte(1).byte(2).str8z("").str8z("").str8z("").str8z("").b,
       true, MT_FUR, 1, 0.4f, 1, "", ""},
      {"v3", MtrlBytes().byte(3).flts({1, 1, 1, 0.5f, 0, 0, 0, 0, 0, 0, 1, 0.03f, 4, 0.7f, 0.2f}).byte(1).byte(1).str8z("c").str8z("").str8z("").str8z("").str8z("l").b,
       true, MT_ALPHA_TEST, 0.5f, 0.7f, 1, "c", "l"},
      {"v9", MtrlBytes().byte(9).b, false, 0, 1, 0.3f, 1, "", ""},
      {"wrong magic", Bytes{'M', 'T', 'R', 'X', 8}, false, 0, 1, 0.3f, 1, "", ""},
      {"v7 name longer than the file", MtrlBytes().byte(7).flts({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0.03f, 1, 4, 0.3f, 0.2f}).byte(1).byte(0).u32(1000).b,
       false, 0, 1, 0.3f, 1, "", ""},
  };
  for (const Case &c : cases) {
    Material m;
    // Both images are set before loading, so a version that stores no such image must clear them,
    // and so must a refused file.
    m.luminance_map.require(u"held.gfx");
    m.macro_map.require(u"macro.gfx");
    EXPECT_EQ(LoadBytes(m, c.bytes), c.ok) << c.what;
    EXPECT_EQ(m.technique, c.technique) << c.what;
    EXPECT_EQ(m.color.w, c.color_w) << c.what;
    EXPECT_EQ(m.detail_power, c.detail_power) << c.what;
    EXPECT_EQ(m.texture_scale, c.texture_scale) << c.what;
    EXPECT_EQ(ImageName(m.color_map), c.color_image) << c.what;
    EXPECT_EQ(ImageName(m.luminance_map), c.luminance_image) << c.what;  // released when the version has none
    EXPECT_EQ(m.macro_map.get(), nullptr) << c.what;
    if (!c.ok) { EXPECT_TRUE(IsDefault(m)) << c.what; }
  }
}

// Covers a technique changed at load time by an application flag, and a material file that must
// survive a failed save.
TEST(MaterialFile, TestBlendFlagAndFailedSave) {
  XNTest::TempFolder dir;
  Material m;
  m.technique = MT_TEST_BLEND_LIGHT_NRM;
  m.color.w = 1;
  Str name = XNTest::Name(dir / "m.mtrl");
  ASSERT_TRUE(m.save(name));
  Bytes saved = XNTest::ReadBytes(dir / "m.mtrl");

  UInt flags = App.flag;
  // The flag is on for the first load only. The stored blend technique with alpha 1 then loads as
  // the alpha test one with alpha 0.5.
  App.flag |= AppFlagBit(APP_FLAG(0x100000));
  Material back;
  EXPECT_TRUE(back.load(name));
  App.flag = flags;
  EXPECT_EQ(back.technique, MT_ALPHA_TEST_NRM);
  EXPECT_EQ(back.color.w, 0.5f);
  // The same file loaded without the flag gives the stored technique, so the replacement happens
  // in the loaded material and not on disk.
  EXPECT_TRUE(back.load(name));
  EXPECT_EQ(back.technique, MT_TEST_BLEND_LIGHT_NRM);

  // A save whose writing fails keeps the old file.
  m.technique = MT_BLEND;
  {
    // The technique was changed just before, so a save that got through would alter the bytes
    // compared below. The inner block limits the failing calls to this one save.
    XNTest::CountingCalls calls;
    calls.fail_write = 0;
    XNTest::UsingCalls using_calls(calls);
    EXPECT_FALSE(m.save(name));
  }
  EXPECT_EQ(XNTest::ReadBytes(dir / "m.mtrl"), saved);
  EXPECT_FALSE(std::filesystem::exists(dir / "m.mtrl@new"));
  // back still holds the values of the last good load, so this shows that a missing file also
  // resets the material.
  EXPECT_FALSE(back.load(XNTest::Name(dir / "missing.mtrl")));
  EXPECT_TRUE(IsDefault(back));
}
}  // namespace
