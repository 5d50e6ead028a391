// BakeMaterialTexture: a material's alpha, glow, diffuse and specular lighting folded into one
// colour image, for drawing the material cheaply without its normal image.
#include <algorithm>
#include <cmath>

#include "image/Image.h"
#include "math/IntMath.h"
#include "math/Rounding.h"
#include "math/Saturate.h"
#include "math/Vec.h"
#include "mesh/Material.h"
#include "mesh/MaterialTextures.h"

namespace XN {
namespace {
constexpr Flt GlowStrength = 3.5f, GlowBlurFraction = 0.07f, SpecularExponent = 64;

Bool Present(const Image *image) { return image && image->hwType() != IMAGE_NONE; }
Flt Unit(Flt v) { return std::isnan(v) ? 0.0f : Saturate(v); }
Byte AddByte(Int a, Int b) { return Byte(std::clamp(a + b, 0, 255)); }
Byte ScaleByte(Byte c, Flt k) { return Byte(std::clamp(RoundInt(c * k), 0, 255)); }

struct BakeLight {
  const Vec *dir;  // null: no light
  Flt light, ambient, normal, specular;  // specular 0 when not applied
};

// The surface normal the packed normal image holds at a pixel, scaled by the material's normal
// strength, facing -z.
Vec PixelNormal(const Color &n, Flt strength) {
  Vec nrm((n.a - 128) / 127.0f * strength, (128 - n.g) / 127.0f * strength, 0);
  nrm.z = -std::sqrt(Saturate(1 - nrm.x * nrm.x - nrm.y * nrm.y));
  nrm.normalize();
  return nrm;
}

// Glow: r's colour scaled by the glow mask (n's blue) and strength, blurred over 7% of the mean
// side, wrapping. False when its image cannot be made.
Bool MakeGlow(Image &g, const Image &r, const Image &n, Flt glow) {
  const Int w = r.size().x, h = r.size().y;
  if (!g.createTry(w, h, 1, IMAGE_F32_3, IMAGE_MODE_MEMORY, 1)) return false;
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      const Flt k = n.color(x, y).b * glow * GlowStrength / 255;
      const Vec4 c = r.color(x, y).asVec4();
      g.setColorF(x, y, Vec4(c.x * k, c.y * k, c.z * k, 1));
    }
  g.blur(Byte(std::clamp(RoundInt((w + h) * 0.5f * GlowBlurFraction), 0, 255)), false);
  return true;
}

// Diffuse lighting with ambient, then the specular highlight as a grey added on top.
Color LightPixel(const Color &c, const Color &n, const BakeLight &l) {
  const Vec nrm = PixelNormal(n, l.normal);
  const Flt k = Saturate(-Dot(*l.dir, nrm)) * l.light + l.ambient;
  Color out(ScaleByte(c.r, k), ScaleByte(c.g, k), ScaleByte(c.b, k), c.a);
  if (l.specular > 0 && n.r) {
    Vec half(l.dir->x, l.dir->y, l.dir->z + 1);
    half.normalize();
    const Flt s = Saturate(-Dot(half, nrm));
    const Int grey = RoundInt(n.r * std::pow(s, SpecularExponent) * l.specular * l.light);
    out = Color(AddByte(out.r, grey), AddByte(out.g, grey), AddByte(out.b, grey), out.a);
  }
  return out;
}

// The baked image's type: type when given, else color_map's, without alpha its opaque block
// form; ETC1 cannot hold alpha, so it takes ETC2_A8 then.
Int BakeType(Int type, const Image &color_map, Bool alpha) {
  Int t = type >= 1 ? type : color_map.hwType();
  if (type < 1 && !alpha) {
    if (t == IMAGE_BC2 || t == IMAGE_BC3 || t == IMAGE_BC7) t = IMAGE_BC1;
    if (t == IMAGE_ETC2_A8) t = IMAGE_ETC2;
  }
  if (t == IMAGE_ETC1 && alpha) t = IMAGE_ETC2_A8;
  return t;
}
}  // namespace

Bool BakeMaterialTexture(Image &out, const Material &material, Int type, Int max_size, const Vec *light_dir, Flt light, Flt ambient,
                         Int filter) {
  const Image *color_map = material.color_map.get(), *normal_map = material.normal_map.get();
  if (!Present(color_map) || !Present(normal_map)) return false;
  Image r;
  if (!color_map->copyTry(r, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, FILTER_DEFAULT)) return false;
  const Int w = r.size().x, h = r.size().y;
  light = Unit(light);
  ambient = Unit(ambient);
  const Bool lit = light_dir && material.normal > 0.0002f && !(light <= 0.0002f && ambient >= 0.9998f);
  Bool alpha = material.hasAlpha();
  const Bool glow = !alpha && material.glow > 0.01f, specular = lit && material.specular > 0.01f;

  Image n;
  if (!(alpha || glow || specular || lit) || !normal_map->copyTry(n, w, h, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1, filter)) {
    alpha = false;
  } else {
    Image g;
    if (glow && !MakeGlow(g, r, n, material.glow)) return false;
    const BakeLight l{light_dir, light, ambient, material.normal, specular ? material.specular : 0.0f};
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) {
        const Color nc = n.color(x, y);
        Color c = r.color(x, y);
        if (alpha) c.a = nc.b;
        if (lit) c = LightPixel(c, nc, l);
        if (glow) {
          const Vec4 add = g.colorF(x, y);
          c = Color(AddByte(c.r, RoundInt(add.x * 255)), AddByte(c.g, RoundInt(add.y * 255)), AddByte(c.b, RoundInt(add.z * 255)), c.a);
        }
        r.setColor(x, y, c);
      }
  }
  if (!alpha)
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) {
        Color c = r.color(x, y);
        c.a = 255;
        r.setColor(x, y, c);
      }

  Int out_w = color_map->size().x, out_h = color_map->size().y;
  if (max_size > 0) out_w = std::min(out_w, max_size), out_h = std::min(out_h, max_size);
  const Int out_type = BakeType(type, *color_map, alpha);
  if (out_type == IMAGE_PVRTC2 || out_type == IMAGE_PVRTC4) out_w = out_h = Int(NearestPow2(UInt(RoundInt((out_w + out_h) / 2.0f))));
  Image baked;
  if (!r.copyTry(baked, out_w, out_h, -1, out_type, color_map->mode(), color_map->mipMaps() < 2 ? 1 : 0, filter)) return false;
  Swap(out, baked);
  return true;
}
}  // namespace XN
