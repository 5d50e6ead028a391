// Per-pixel colour operations: colour spaces, alpha from brightness, colour keys, premultiplied
// alpha undone, linear transforms and noise.
#include <algorithm>

#include "image/ImageEdit.h"
#include "math/ColorConstants.h"
#include "math/ColorHSB.h"
#include "math/Random.h"

namespace XN {
namespace {
// Every pixel's float colour through change.
template <typename Change> Image &ChangeColors(Image &image, Change &&change) {
  return EditPixels(image, [&](Int x, Int y, Int z) { image.setColorF3D(x, y, z, change(image.colorF3D(x, y, z))); });
}
// The first three channels through a colour-space conversion, alpha kept.
Image &ConvertRgb(Image &image, Vec (*convert)(const Vec &)) {
  return ChangeColors(image, [&](const Vec4 &c) {
    Vec v = convert(Vec(c.x, c.y, c.z));
    return Vec4(v.x, v.y, v.z, c.w);
  });
}
Byte AddClamped(Byte c, Int delta) { return Byte(std::clamp(c + delta, 0, 255)); }
}  // namespace

Image &Image::hsbToRgb() { return ConvertRgb(*this, HsbToRgb); }
Image &Image::rgbToHsb() { return ConvertRgb(*this, RgbToHsb); }

Image &Image::mulAdd(const Vec4 &mul, const Vec4 &add) {
  return ChangeColors(*this, [&](const Vec4 &c) { return c * mul + add; });
}

Image &Image::alphaFromBrightness() {
  auto prepare = [&](Int &, Int &, Int &) {
    if (!ImageTypeRow(type_).a) copy(*this, -1, -1, -1, IMAGE_R8G8B8A8, -1, -1);
  };
  return EditInPlace(*this, true, prepare, [&] {
    ForEachPixelBackwards(locked_size_, [&](Int x, Int y, Int z) {
      Color c = color3D(x, y, z);
      c.a = std::max({c.r, c.g, c.b});
      setColor3D(x, y, z, c);
    });
  });
}

Image &Image::colorKey(const Color &key) {
  // Without alpha bits the image becomes R8G8B8A8 for good, in the mode and with the levels it
  // had before any decoding.
  Bool had_alpha = ImageTypeRow(hw_type_).a > 0;
  auto prepare = [&](Int &type, Int &mode, Int &mip_maps) {
    if (had_alpha) return;
    copy(*this, -1, -1, -1, IMAGE_R8G8B8A8, mode, mip_maps);
    type = IMAGE_R8G8B8A8;
  };
  return EditInPlace(*this, true, prepare, [&] {
    ForEachPixelBackwards(locked_size_, [&](Int x, Int y, Int z) {
      Color c = color3D(x, y, z);
      if (c.r == key.r && c.g == key.g && c.b == key.b && c.a == key.a)
        c = TRANSPARENT;
      else
        c.a = 255;
      setColor3D(x, y, z, c);
    });
  });
}

Image &Image::divRgbByAlpha() {
  if (!ImageTypeRow(type_).a) return *this;
  return EditPixels(*this, [&](Int x, Int y, Int z) {
    Color c = color3D(x, y, z);
    if (!c.a) return;
    auto undo = [&](Byte v) { return Byte(std::min<UInt>(UInt(v) * 255 / c.a, 255)); };
    setColor3D(x, y, z, Color(undo(c.r), undo(c.g), undo(c.b), c.a));
  });
}

Image &Image::noise(Byte red, Byte green, Byte blue, Byte alpha) {
  if (!red && !green && !blue && !alpha) return *this;
  // Grey types take one draw for their grey and one for alpha; the others four per pixel, in
  // the order r, g, b, a, even where an argument is 0.
  Bool grey = type_ == IMAGE_L8 || type_ == IMAGE_L8A8;
  Int n = std::max({red, green, blue});
  return EditPixels(*this, [&](Int x, Int y, Int z) {
    Color c = color3D(x, y, z);
    if (grey) {
      c.r = c.g = c.b = AddClamped(c.r, GlobalRandom.range(-n, n));
    } else {
      c.r = AddClamped(c.r, GlobalRandom.range(-red, red));
      c.g = AddClamped(c.g, GlobalRandom.range(-green, green));
      c.b = AddClamped(c.b, GlobalRandom.range(-blue, blue));
    }
    c.a = AddClamped(c.a, GlobalRandom.range(-alpha, alpha));
    setColor3D(x, y, z, c);
  });
}
}  // namespace XN
