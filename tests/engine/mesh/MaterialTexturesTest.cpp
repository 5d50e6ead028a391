/*
 * Checks how separate material pictures are packed into two images, and how a finished material is
 * baked down to a single texture. Test pictures are filled from functions of x and y, so expected
 * pixels can be computed where they are compared. The packed colour image carries bump height or
 * transparency in its alpha, and the packed normal image holds specular in red, normal Y in green,
 * transparency or glow in blue and normal X in alpha. Baking reads that same layout back, so a
 * change to the packing affects both groups of tests.
 */
#include "mesh/MaterialTextures.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "image/Image.h"
#include "math/Vec.h"
#include "mesh/Material.h"

using namespace XN;

namespace {
using PixelFn = std::function<Color(Int, Int)>;

Image Picture(Int w, Int h, Int type, const PixelFn &f) {
  Image img;
  // Depth 1, one mip level and memory mode, so the pixels can be written and read back one by one
  // on the CPU.
  img.create(w, h, 1, type, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) img.setColor(x, y, f(x, y));
  return img;
}
Image Grey(Int w, Int h, const std::function<Byte(Int, Int)> &f) {
  return Picture(w, h, IMAGE_L8, [&](Int x, Int y) { return Color(f(x, y), f(x, y), f(x, y), 255); });
}
// Red rises and blue falls with x while green follows y, so swapped channels or axes show up.
// Nothing wraps in the pictures up to 8 x 8 that use it: at (7, 7) the values are 150, 215 and
// 130.
Color Rgba(Int x, Int y) { return Color(Byte(10 + 20 * x), Byte(5 + 30 * y), Byte(200 - 10 * x), 255); }
using Wh = std::pair<Int, Int>;
Wh Dims(const Image &img) { return {img.size().x, img.size().y}; }
Bool Empty(const Image &img) { return img.hwType() == IMAGE_NONE; }

struct Built {
  Image color, normal;
  UInt flags = 0;
};
// A picture left at its default has type IMAGE_NONE and counts as absent, so each test fills in
// only the sources it is about.
struct Inputs {
  Image color, alpha, bump, normal, specular, glow;
};
Built Build(const Inputs &in, Bool pow2 = false, Bool flip = false) {
  Built b;
  b.flags = BuildMaterialTextures(b.color, b.normal, in.color, in.alpha, in.bump, in.normal, in.specular, in.glow, pow2, flip);
  return b;
}

TEST(MaterialTextures, AlphaSourceFromColorAlpha) {
  // Every alpha at or above 253 counts as opaque; one at 252 makes an alpha source.
  struct Case {
    Byte low;
    UInt flags;
    Byte alpha_at_low;
  } cases[] = {{253, MTF_COLOR, 255}, {255, MTF_COLOR, 255}, {252, MTF_COLOR | MTF_ALPHA, 252}};
  for (const Case &c : cases) {
    Inputs in;
    in.color = Picture(4, 3, IMAGE_R8G8B8A8, [&](Int x, Int y) {
      Color p = Rgba(x, y);
      // One pixel holds the tested alpha and the rest 254. With 253 the picture is opaque and even
      // the 254s come out as 255; with 252 every alpha is kept as it was.
      p.a = x == 2 && y == 1 ? c.low : 254;
      return p;
    });
    Built b = Build(in);
    EXPECT_EQ(b.flags, c.flags) << Int(c.low);
    EXPECT_TRUE(Empty(b.normal));
    ASSERT_EQ(Dims(b.color), Wh(4, 3));
    EXPECT_EQ(b.color.color(2, 1).a, c.alpha_at_low);
    EXPECT_EQ(b.color.color(0, 0).a, c.flags & MTF_ALPHA ? 254 : 255);
    EXPECT_EQ(b.color.color(3, 2).r, Rgba(3, 2).r);
  }
  // A colour type without alpha bits never gives an alpha source.
  Inputs rgb;
  rgb.color = Picture(2, 2, IMAGE_R8G8B8, Rgba);
  EXPECT_EQ(Build(rgb).flags, UInt(MTF_COLOR));
}

TEST(MaterialTextures, OpaqueAlphaPictureServesByBrightness) {
  Inputs in;
  in.color = Picture(2, 2, IMAGE_R8G8B8, Rgba);
  // The alpha channel is 255 throughout, so it carries no information and brightness is used
  // instead. Brightness is the largest channel: (40, 0, 0) gives 40, where an average would give
  // 13.
  in.alpha = Picture(2, 2, IMAGE_R8G8B8A8, [](Int x, Int) { return Color(Byte(x ? 255 : 40), 0, 0, 255); });
  Built b = Build(in);
  EXPECT_EQ(b.flags, UInt(MTF_COLOR | MTF_ALPHA));
  EXPECT_EQ(b.color.color(0, 0).a, 40);
  EXPECT_EQ(b.color.color(1, 1).a, 255);
}

TEST(MaterialTextures, BumpMakesNormalMapNeverInverted) {
  Inputs in;
  in.color = Picture(8, 8, IMAGE_R8G8B8A8, Rgba);
  in.bump = Grey(8, 8, [](Int x, Int y) { return Byte(x * 30 + y * 5); });
  Image expected;
  // The expectation comes from bumpToNormal() itself, so the loop below tests how the channels are
  // placed, not the filter. It is made once without inversion and has to match for both flip
  // values.
  in.bump.bumpToNormal(expected, 8.0f, false);
  for (Bool flip : {false, true}) {
    Built b = Build(in, false, flip);
    EXPECT_EQ(b.flags, UInt(MTF_COLOR | MTF_BUMP));
    ASSERT_EQ(Dims(b.normal), Wh(8, 8));
    for (Int y = 0; y < 8; y++)
      for (Int x = 0; x < 8; x++) {
        const Color n = b.normal.color(x, y), e = expected.color(x, y);
        EXPECT_EQ(n.g, e.g) << x << "," << y;
        EXPECT_EQ(n.a, e.r);
        EXPECT_EQ(n.r, 255);  // no specular
        EXPECT_EQ(n.b, 255);  // no alpha, no glow
        // Once a bump exists, the colour image's alpha stores its height. The largest value, at
        // (7, 7), is 210 + 35 = 245, so the Byte does not wrap.
        EXPECT_EQ(b.color.color(x, y).a, Byte(x * 30 + y * 5));
      }
  }
}

TEST(MaterialTextures, NormalPictureFlipInvertsOnlyGreen) {
  Inputs in;
  in.normal = Picture(4, 4, IMAGE_R8G8B8A8, [](Int x, Int y) { return Color(Byte(100 + x), Byte(60 + y), 250, 7); });
  in.specular = Grey(4, 4, [](Int x, Int) { return Byte(x * 50); });
  Built plain = Build(in), flipped = Build(in, false, true);
  EXPECT_EQ(plain.flags, UInt(MTF_NORMAL | MTF_SPECULAR));
  EXPECT_TRUE(Empty(plain.color));  // neither colour nor bump
  for (Int y = 0; y < 4; y++)
    for (Int x = 0; x < 4; x++) {
      const Color p = plain.normal.color(x, y), f = flipped.normal.color(x, y);
      // Specular goes to red and normal X to alpha; the source's own blue 250 and alpha 7 are
      // dropped, and blue is 255 with neither alpha nor glow. Flipping turns green 60 in the first
      // row into 195.
      EXPECT_EQ(p, Color(Byte(x * 50), Byte(60 + y), 255, Byte(100 + x)));
      EXPECT_EQ(f, Color(p.r, Byte(255 - p.g), p.b, p.a));
    }
}

TEST(MaterialTextures, BlueHoldsAlphaOverGlow) {
  Inputs in;
  in.color = Picture(4, 4, IMAGE_R8G8B8, Rgba);
  in.glow = Picture(4, 4, IMAGE_R8G8B8A8, [](Int, Int) { return Color(200, 10, 10, 128); });
  Built glow_only = Build(in);
  EXPECT_EQ(glow_only.flags, UInt(MTF_COLOR | MTF_GLOW));
  // Glow is the brightest channel times the picture's alpha: 200 x 128 / 255 gives 100 in whole
  // numbers.
  EXPECT_EQ(glow_only.normal.color(1, 1).b, 200 * 128 / 255);
  EXPECT_EQ(glow_only.normal.color(1, 1).g, 128);  // no normal picture
  EXPECT_EQ(glow_only.normal.color(1, 1).a, 128);
  EXPECT_EQ(glow_only.color.color(1, 1).a, 128);  // no bump

  in.alpha = Grey(4, 4, [](Int x, Int) { return Byte(x * 60); });
  Built both = Build(in);
  EXPECT_EQ(both.flags, UInt(MTF_COLOR | MTF_ALPHA | MTF_GLOW));
  // Blue now follows the alpha picture, 0, 60, 120, 180, instead of the constant glow of 100,
  // although the flags still report the glow.
  for (Int x = 0; x < 4; x++) EXPECT_EQ(both.normal.color(x, 2).b, x * 60);
}

TEST(MaterialTextures, SizesAndCompressedSources) {
  Inputs in;
  in.color = Picture(100, 60, IMAGE_R8G8B8A8, [](Int x, Int y) { return Color(Byte(x), Byte(y), 0, 255); });
  EXPECT_EQ(Dims(Build(in, true).color), Wh(128, 64));
  EXPECT_EQ(Dims(Build(in, false).color), Wh(100, 60));

  // The larger of colour and bump on each axis, for the normal image made from the bump too.
  in.bump = Grey(30, 90, [](Int x, Int) { return Byte(x); });
  Built b = Build(in);
  // Each axis is decided separately: the width 100 comes from the colour and the height 90 from
  // the bump.
  EXPECT_EQ(Dims(b.color), Wh(100, 90));
  EXPECT_EQ(Dims(b.normal), Wh(100, 90));

  // A block-compressed colour picture is read through a software copy.
  Inputs bc;
  // The edge at x = 4 falls between two 4 x 4 compression blocks, so each block is one solid
  // colour. Pure red and blue survive BC1 exactly, which allows the equality checks below.
  Image src = Picture(8, 8, IMAGE_R8G8B8A8, [](Int x, Int) { return Color(Byte(x < 4 ? 255 : 0), 0, Byte(x < 4 ? 0 : 255), 255); });
  ASSERT_TRUE(src.copyTry(bc.color, -1, -1, -1, IMAGE_BC1, IMAGE_MODE_MEMORY, 1));
  Built c = Build(bc);
  EXPECT_EQ(c.flags, UInt(MTF_COLOR));
  EXPECT_EQ(c.color.hwType(), IMAGE_R8G8B8A8);
  EXPECT_EQ(c.color.color(1, 1), Color(255, 0, 0, 255));
  EXPECT_EQ(c.color.color(6, 6), Color(0, 0, 255, 255));
}

TEST(MaterialTextures, FailedStepsKeepWhatWasBuilt) {
  // Sides whose product passes the image limit: the resizing copy is refused, nothing is
  // allocated, and the outputs hold what was built before.
  const Int big = 70000;
  struct Case {
    const char *what;
    Inputs in;
    UInt flags;
    Bool color_built;
  } cases[3];
  cases[0] = {"colour with a bump", {}, MTF_COLOR | MTF_BUMP, false};
  cases[0].in.color = Grey(1, big, [](Int, Int) { return Byte(9); });
  cases[0].in.bump = Grey(big, 1, [](Int, Int) { return Byte(9); });
  // Colour is 4 x 4 and succeeds; only the specular and glow strips clash, so the colour image
  // remains while the normal image is empty.
  cases[1] = {"normal image", {}, MTF_COLOR | MTF_SPECULAR | MTF_GLOW, true};
  cases[1].in.color = Picture(4, 4, IMAGE_R8G8B8A8, Rgba);
  cases[1].in.specular = Grey(1, big, [](Int, Int) { return Byte(9); });
  cases[1].in.glow = Grey(big, 1, [](Int, Int) { return Byte(9); });
  cases[2] = {"colour with alpha", {}, MTF_COLOR | MTF_ALPHA, false};
  cases[2].in.color = Grey(1, big, [](Int, Int) { return Byte(9); });
  cases[2].in.alpha = Grey(big, 1, [](Int, Int) { return Byte(9); });
  for (Case &c : cases) {
    Built b;
    b.color = Picture(2, 2, IMAGE_R8G8B8A8, Rgba);  // replaced whatever happens
    b.normal = Picture(2, 2, IMAGE_R8G8B8A8, Rgba);
    b.flags = BuildMaterialTextures(b.color, b.normal, c.in.color, c.in.alpha, c.in.bump, c.in.normal, c.in.specular, c.in.glow, false, false);
    // The flags tell which sources were given, not which outputs were built, so they are the same
    // after a failure. A caller has to look at the images to know what exists.
    EXPECT_EQ(b.flags, c.flags) << c.what;
    EXPECT_EQ(Empty(b.color), !c.color_built) << c.what;
    if (c.color_built) {
      EXPECT_EQ(Dims(b.color), Wh(4, 4)) << c.what;
    }
    EXPECT_TRUE(Empty(b.normal)) << c.what;
  }
  // Nothing present: flags 0 and empty outputs.
  Built none = Build(Inputs());
  EXPECT_EQ(none.flags, 0u);
  EXPECT_TRUE(Empty(none.color) && Empty(none.normal));
}

TEST(MaterialTextures, BumpFromColorAndDetail) {
  Image color = Picture(16, 8, IMAGE_R8G8B8A8, [](Int x, Int) { return Color(Byte(x < 8 ? 40 : 200), 0, 0, 255); });
  Image bump;
  BumpFromColor(bump, color);
  ASSERT_EQ(bump.hwType(), IMAGE_L8);
  ASSERT_EQ(Dims(bump), Wh(16, 8));
  Byte lo = 255, hi = 0;
  for (Int x = 0; x < 16; x++) lo = std::min(lo, bump.color(x, 3).r), hi = std::max(hi, bump.color(x, 3).r);
  EXPECT_EQ(lo, 0);  // stretched to the full range
  EXPECT_EQ(hi, 255);
  EXPECT_LT(bump.color(4, 3).r, bump.color(12, 3).r);
  // The output still holds the 16 x 8 result from above, so this shows that an empty source clears
  // it.
  BumpFromColor(bump, Image());
  EXPECT_TRUE(Empty(bump));

  // The detail image: colour brightness, normal Y, bump brightness, normal X.
  Image detail, expected, missing;
  Image height = Grey(8, 8, [](Int x, Int y) { return Byte(x * 20 + y); });
  height.bumpToNormal(expected, 8.0f, false);
  BuildDetailTexture(detail, color, height, missing, true, true);
  ASSERT_EQ(Dims(detail), Wh(16, 8));  // the larger picture, already powers of two
  Image detail_small;
  // Without a colour picture red is a neutral 128. Green matches bumpToNormal() unchanged although
  // the last argument is true.
  BuildDetailTexture(detail_small, missing, height, missing, false, true);
  ASSERT_EQ(Dims(detail_small), Wh(8, 8));
  for (Int y = 0; y < 8; y++)
    for (Int x = 0; x < 8; x++)
      EXPECT_EQ(detail_small.color(x, y), Color(128, expected.color(x, y).g, Byte(x * 20 + y), expected.color(x, y).r));
  BuildDetailTexture(detail, missing, missing, missing, false, false);
  EXPECT_TRUE(Empty(detail));
}

// Bundles a material with the two images it points to. Its color and normal members hide the
// Material fields of the same names, so m.color in these tests is a picture and not the tint,
// while glow and specular are still the base fields. The maps point into the object itself, so a
// copy would refer to the original's images.
struct BakeMaterial : Material {
  Image color, normal;
  BakeMaterial(Int color_type, const Color &nrm) {
    // The alpha of 90 matches no expected result, so it would show up if a bake took alpha from
    // the colour map.
    Image src = Picture(8, 8, IMAGE_R8G8B8A8, [](Int x, Int y) { return Color(Byte(x < 4 ? 200 : 40), Byte(y * 20), 100, 90); });
    src.copy(color, -1, -1, -1, color_type, IMAGE_MODE_MEMORY, 1);
    normal = Picture(4, 4, IMAGE_R8G8B8A8, [&](Int, Int) { return nrm; });
    color_map = &color;
    normal_map = &normal;
  }
  // Members are destroyed before the Material base, so the maps are cleared while the images they
  // point to still exist.
  ~BakeMaterial() { color_map = nullptr, normal_map = nullptr; }
};

TEST(MaterialTextures, BakeWithoutLightKeepsColour) {
  const Color flat(0, 128, 77, 128);  // facing the viewer, blue 77
  for (Int type : {Int(IMAGE_R8G8B8A8), Int(IMAGE_BC1)}) {
    BakeMaterial m(IMAGE_R8G8B8A8, flat);
    Image out, expected;
    ASSERT_TRUE(BakeMaterialTexture(out, m, type, 0, nullptr, 1, 0)) << type;
    // The expected picture is made opaque and then converted to the same type, so for BC1 both
    // sides have the same compression loss and can be compared exactly.
    Image opaque = Picture(8, 8, IMAGE_R8G8B8A8, [&](Int x, Int y) {
      Color c = m.color.color(x, y);
      c.a = 255;
      return c;
    });
    opaque.copy(expected, -1, -1, -1, type, IMAGE_MODE_MEMORY, 1);
    EXPECT_EQ(out.hwType(), type);
    EXPECT_EQ(Dims(out), Wh(8, 8));
    for (Int y = 0; y < 8; y++)
      for (Int x = 0; x < 8; x++) EXPECT_EQ(out.color(x, y), expected.color(x, y)) << type << " " << x << "," << y;
  }
  // Kept type: a BC3 colour map without alpha bakes to BC1; max_size limits each side.
  BakeMaterial bc3(IMAGE_BC3, flat);
  Image out;
  ASSERT_TRUE(BakeMaterialTexture(out, bc3, -1, 4, nullptr, 1, 0));
  EXPECT_EQ(out.hwType(), IMAGE_BC1);
  EXPECT_EQ(Dims(out), Wh(4, 4));
}

TEST(MaterialTextures, BakeAlphaAndLight) {
  const Color flat(0, 128, 77, 128);
  BakeMaterial m(IMAGE_R8G8B8A8, flat);
  m.technique = MT_BLEND;
  const Vec down(0, 0, 1);  // travelling into the surface, which faces -z
  Image out;
  ASSERT_TRUE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, &down, 0.5f, 0.25f));
  // Pixel (1, 2) starts as (200, 40, 100). Head-on light 0.5 plus ambient 0.25 gives 0.75, hence
  // (150, 30, 75), and MT_BLEND takes the alpha 77 from the normal image's blue.
  EXPECT_EQ(out.color(1, 2), Color(150, 30, 75, 77));  // colour x 0.75, alpha from blue
  // Light from the side lights nothing but the ambient.
  const Vec side(1, 0, 0);
  m.technique = MT_DEFAULT;
  ASSERT_TRUE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, &side, 1, 0.5f));
  // The light runs along the surface, so only the ambient 0.5 remains: 200, 40, 100 become 100,
  // 20, 50. MT_DEFAULT has no transparency, so alpha is 255.
  EXPECT_EQ(out.color(1, 2), Color(100, 20, 50, 255));
  // A tilted normal faces the light more on one side.
  BakeMaterial tilted(IMAGE_R8G8B8A8, Color(0, 128, 255, 200));
  const Vec slanted = Vec(1, 0, 1) * 0.70710677f;
  Image a, b;
  ASSERT_TRUE(BakeMaterialTexture(a, tilted, IMAGE_R8G8B8A8, 0, &slanted, 1, 0));
  // Normal X is stored in alpha, and 56 mirrors 200 around the neutral 128, so the surface leans
  // the other way. Assigning to the member keeps normal_map valid, since it points at the member.
  tilted.normal = Picture(4, 4, IMAGE_R8G8B8A8, [](Int, Int) { return Color(0, 128, 255, 56); });
  ASSERT_TRUE(BakeMaterialTexture(b, tilted, IMAGE_R8G8B8A8, 0, &slanted, 1, 0));
  EXPECT_NE(a.color(1, 1).r, b.color(1, 1).r);
}

TEST(MaterialTextures, BakeGlowAndSpecular) {
  // A uniform colour keeps its glow through the blur: the colour plus colour x blue x glow x 3.5.
  BakeMaterial m(IMAGE_R8G8B8A8, Color(100, 128, 255, 128));
  m.color = Picture(8, 8, IMAGE_R8G8B8A8, [](Int, Int) { return Color(40, 20, 10, 255); });
  m.glow = 0.5f;
  Image out;
  ASSERT_TRUE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, nullptr, 1, 0));
  // Blue 255 counts as 1, so each channel gains itself x 0.5 x 3.5: 40 + 70 = 110, 20 + 35 = 55,
  // and 10 + 17.5 = 27.5, rounded to 28.
  EXPECT_EQ(out.color(3, 5), Color(110, 55, 28, 255));
  // Specular under a head-on light: the grey specular mask x specular x light added.
  m.glow = 0;
  m.specular = 0.5f;
  const Vec head_on(0, 0, 1);
  ASSERT_TRUE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, &head_on, 1, 0));
  // The mask is the normal image's red, 100, so 100 x 0.5 x 1 = 50 is added equally to each
  // channel of (40, 20, 10), which full light leaves unchanged.
  EXPECT_EQ(out.color(3, 5), Color(90, 70, 60, 255));
}

TEST(MaterialTextures, BakeRefusesWithoutItsImages) {
  BakeMaterial m(IMAGE_R8G8B8A8, Color(0, 128, 255, 128));
  Image out = Picture(2, 2, IMAGE_R8G8B8A8, Rgba);
  m.normal_map = nullptr;
  EXPECT_FALSE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, nullptr, 1, 0));
  // The normal map is put back so that the second refusal can come only from the colour image,
  // whose pointer stays set while the image itself is empty.
  m.normal_map = &m.normal;
  m.color.del();
  EXPECT_FALSE(BakeMaterialTexture(out, m, IMAGE_R8G8B8A8, 0, nullptr, 1, 0));
  // Both refusals happen before the output is touched, so a caller keeps its earlier texture when
  // baking returns false.
  EXPECT_EQ(Dims(out), Wh(2, 2));  // unchanged
  EXPECT_EQ(out.color(1, 1), Rgba(1, 1));
}
}  // namespace
