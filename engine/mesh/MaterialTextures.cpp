// Material texture building from source pictures: the colour and packed normal images, a height
// picture guessed from colour, and the detail image (see MaterialTextures.h for the layouts).
#include "mesh/MaterialTextures.h"

#include <algorithm>

#include "image/Image.h"
#include "math/IntMath.h"
#include "math/Vec2.h"
#include "mesh/Material.h"

namespace XN {
namespace {
constexpr Flt BumpNormalScale = 8.0f;

Bool Present(const Image &image) { return image.hwType() != IMAGE_NONE; }
Byte Brightness(const Color &c) { return std::max({c.r, c.g, c.b}); }
Bool HasAlphaBits(const Image &image) { return ImageTypeRow(image.hwType()).a > 0; }

// A source picture as the builders read it: null when absent, else a software picture of one
// level (the source itself, or a copy in own).
struct Source {
  const Image *img = nullptr;
  Image own;

  // A compressed source becomes a software copy in soft_type, a device one a software copy in
  // its own type. False when that copy fails.
  Bool take(const Image &src, Int soft_type) {
    if (!Present(src)) return true;
    const Bool compressed = ImageTypeRow(src.hwType()).compressed;
    if (!compressed && src.mode() == IMAGE_MODE_MEMORY) {
      img = &src;
      return true;
    }
    if (!src.copyTry(own, -1, -1, -1, compressed ? soft_type : -1, IMAGE_MODE_MEMORY, 1)) return false;
    img = &own;
    return true;
  }
  // Resized to size when it differs (absent sources stay absent). False when the copy fails.
  Bool fit(const VecI2 &size, Int filter) {
    if (!img || (img->size().x == size.x && img->size().y == size.y)) return true;
    Image resized;
    if (!img->copyTry(resized, size.x, size.y, -1, -1, IMAGE_MODE_MEMORY, 1, filter)) return false;
    Swap(own, resized);
    img = &own;
    return true;
  }
  // Made the given picture (swapped in).
  void adopt(Image &picture) {
    Swap(own, picture);
    img = &own;
  }
  VecI2 size() const { return img ? VecI2(img->size().x, img->size().y) : VecI2(0, 0); }
  Color at(Int x, Int y) const { return img->color(x, y); }
  // The brightness at (x, y), or fallback without a picture.
  Byte bright(Int x, Int y, Byte fallback) const { return img ? Brightness(at(x, y)) : fallback; }
  // The alpha byte of an alpha source: its alpha channel when the type has alpha bits, else red.
  Byte alphaAt(Int x, Int y) const {
    const Color c = at(x, y);
    return HasAlphaBits(*img) ? c.a : c.r;
  }
};

VecI2 Larger(const VecI2 &a, const VecI2 &b) { return VecI2(std::max(a.x, b.x), std::max(a.y, b.y)); }
Int Pow2Side(Int side, Bool pow2) { return pow2 && side > 0 ? Int(NearestPow2(UInt(side))) : side; }
VecI2 OutputSize(const VecI2 &size, Bool pow2) { return VecI2(Pow2Side(size.x, pow2), Pow2Side(size.y, pow2)); }
Bool HasArea(const VecI2 &size) { return size.x > 0 && size.y > 0; }
Bool CreatePacked(Image &image, const VecI2 &size) { return image.createTry(size.x, size.y, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1); }

// normal made from bump when only the bump is there (then never inverted); false when that fails.
Bool NormalFromBump(Source &normal, Source &bump, Bool &flip_y) {
  if (!bump.img || normal.img) return true;
  Image made;
  bump.img->bumpToNormal(made, BumpNormalScale, false);
  if (!Present(made)) return false;
  normal.adopt(made);
  flip_y = false;
  return true;
}

// Normal Y and X of a pixel: the normal picture's green (inverted with flip_y) and red, 128 each
// without a picture.
struct NormalBytes {
  Byte y, x;
};
NormalBytes NormalYX(const Source &normal, Int x, Int y, Bool flip_y) {
  if (!normal.img) return {128, 128};
  const Color c = normal.at(x, y);
  return {flip_y ? Byte(255 - c.g) : c.g, c.r};
}

// Without an alpha picture, color's alpha channel (when its type has one) as an A8 picture,
// dropped when no alpha is below 253. With an alpha picture of several channels that is opaque
// throughout (every alpha above 252), its L8 copy when its brightness falls below 253
// somewhere. False when a copy or creation fails.
Bool ChooseAlphaSource(Source &alpha, const Source &color) {
  if (!alpha.img) {
    if (!color.img || !HasAlphaBits(*color.img)) return true;
    const Image &c = *color.img;
    Image a;
    if (!a.createTry(c.size().x, c.size().y, 1, IMAGE_A8, IMAGE_MODE_MEMORY, 1)) return false;
    Byte least = 255;
    for (Int y = 0; y < c.size().y; y++)
      for (Int x = 0; x < c.size().x; x++) {
        const Byte v = c.color(x, y).a;
        least = std::min(least, v);
        a.setColor(x, y, Color(0, 0, 0, v));
      }
    if (least < 253) alpha.adopt(a);
    return true;
  }
  const Image &a = *alpha.img;
  if (ImageTypeRow(a.hwType()).channels <= 1 || !HasAlphaBits(a)) return true;
  Byte least_alpha = 255, least_bright = 255;
  for (Int y = 0; y < a.size().y; y++)
    for (Int x = 0; x < a.size().x; x++) {
      const Color c = a.color(x, y);
      least_alpha = std::min(least_alpha, c.a);
      least_bright = std::min(least_bright, Brightness(c));
    }
  if (least_alpha <= 252 || least_bright >= 253) return true;
  Image grey;
  if (!a.copyTry(grey, -1, -1, -1, IMAGE_L8, IMAGE_MODE_MEMORY, 1)) return false;
  alpha.adopt(grey);
  return true;
}

struct MaterialSources {
  Source color, alpha, bump, normal, specular, glow;
};

// The colour image at the larger size of color and other (the bump or the alpha source), its
// alpha from alpha_at(x, y).
template <typename AlphaAt> Bool BuildColorImage(Image &out, Source &color, Source &other, Bool pow2, Int filter, AlphaAt alpha_at) {
  const VecI2 size = OutputSize(Larger(color.size(), other.size()), pow2);
  if (!HasArea(size)) return true;
  if (!color.fit(size, filter) || !other.fit(size, filter) || !CreatePacked(out, size)) return false;
  for (Int y = 0; y < size.y; y++)
    for (Int x = 0; x < size.x; x++) {
      const Color c = color.img ? color.at(x, y) : Color(255, 255, 255, 255);
      out.setColor(x, y, Color(c.r, c.g, c.b, alpha_at(x, y)));
    }
  return true;
}

// The packed normal image.
Bool BuildPackedNormal(Image &out, MaterialSources &s, Bool pow2, Bool flip_y, Int filter) {
  VecI2 size = Larger(Larger(s.glow.size(), s.specular.size()), Larger(s.alpha.size(), s.normal.size()));
  if (s.bump.img && !s.normal.img) size = Larger(size, s.bump.size());
  size = OutputSize(size, pow2);
  if (!HasArea(size)) return true;
  if (!s.normal.img && !s.bump.fit(size, filter)) return false;
  if (!NormalFromBump(s.normal, s.bump, flip_y)) return false;
  if (!s.normal.fit(size, filter) || !s.alpha.fit(size, filter) || !s.specular.fit(size, filter) || !s.glow.fit(size, filter) ||
      !CreatePacked(out, size))
    return false;
  for (Int y = 0; y < size.y; y++)
    for (Int x = 0; x < size.x; x++) {
      Byte blue = 255;
      if (s.alpha.img) {
        blue = s.alpha.alphaAt(x, y);
      } else if (s.glow.img) {
        const Color g = s.glow.at(x, y);
        blue = Byte(Brightness(g) * g.a / 255);
      }
      const NormalBytes n = NormalYX(s.normal, x, y, flip_y);
      out.setColor(x, y, Color(s.specular.bright(x, y, 255), n.y, blue, n.x));
    }
  return true;
}

UInt TextureFlags(const MaterialSources &s) {
  UInt flags = 0;
  if (s.color.img) flags |= MTF_COLOR;
  if (s.alpha.img) flags |= MTF_ALPHA;
  if (s.bump.img) flags |= MTF_BUMP;
  if (s.normal.img) flags |= MTF_NORMAL;
  if (s.specular.img) flags |= MTF_SPECULAR;
  if (s.glow.img) flags |= MTF_GLOW;
  return flags;
}
}  // namespace

UInt BuildMaterialTextures(Image &color_out, Image &normal_out, const Image &color, const Image &alpha, const Image &bump,
                           const Image &normal, const Image &specular, const Image &glow, Bool pow2, Bool flip_normal_y, Int filter) {
  Image built_color, built_normal;
  UInt flags = 0;
  MaterialSources s;
  if (s.color.take(color, IMAGE_R8G8B8A8) && s.alpha.take(alpha, IMAGE_R8G8B8A8) && s.normal.take(normal, IMAGE_R8G8B8A8) &&
      s.bump.take(bump, IMAGE_L8) && s.specular.take(specular, IMAGE_L8) && s.glow.take(glow, IMAGE_L8) &&
      ChooseAlphaSource(s.alpha, s.color)) {
    flags = TextureFlags(s);
    if (s.bump.img || s.normal.img || s.specular.img || s.glow.img) {
      // The colour image holds the bump's heights in alpha.
      if (BuildColorImage(built_color, s.color, s.bump, pow2, filter, [&](Int x, Int y) { return s.bump.bright(x, y, 128); }))
        BuildPackedNormal(built_normal, s, pow2, flip_normal_y, filter);
    } else {
      BuildColorImage(built_color, s.color, s.alpha, pow2, filter,
                      [&](Int x, Int y) { return s.alpha.img ? s.alpha.alphaAt(x, y) : Byte(255); });
    }
  }
  Swap(color_out, built_color);
  Swap(normal_out, built_normal);
  return flags;
}

void BumpFromColor(Image &bump_out, const Image &color) {
  Image bump;
  Source c;
  if (c.take(color, IMAGE_R8G8B8A8) && c.img && bump.createTry(c.size().x, c.size().y, 1, IMAGE_L8, IMAGE_MODE_MEMORY, 1)) {
    for (Int y = 0; y < c.size().y; y++)
      for (Int x = 0; x < c.size().x; x++) {
        const Byte v = Brightness(c.at(x, y));
        bump.setColor(x, y, Color(v, v, v, 255));
      }
    bump.blur(2, false).normalize(true, true, true, true);
  }
  Swap(bump_out, bump);
}

void BuildDetailTexture(Image &detail_out, const Image &color, const Image &bump, const Image &normal, Bool pow2, Bool flip_normal_y,
                        Int filter) {
  Image detail;
  Source c, b, n;
  if (c.take(color, IMAGE_R8G8B8A8) && n.take(normal, IMAGE_R8G8B8A8) && b.take(bump, IMAGE_L8)) {
    const VecI2 size = OutputSize(Larger(Larger(n.size(), b.size()), c.size()), pow2);
    if (HasArea(size) && c.fit(size, filter) && b.fit(size, filter) && n.fit(size, filter) && NormalFromBump(n, b, flip_normal_y) &&
        CreatePacked(detail, size)) {
      for (Int y = 0; y < size.y; y++)
        for (Int x = 0; x < size.x; x++) {
          const NormalBytes nrm = NormalYX(n, x, y, flip_normal_y);
          detail.setColor(x, y, Color(c.bright(x, y, 128), nrm.y, b.bright(x, y, 128), nrm.x));
        }
    }
  }
  Swap(detail_out, detail);
}
}  // namespace XN
