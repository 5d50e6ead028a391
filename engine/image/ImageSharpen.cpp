// The unsharp mask: each pixel moved away from its blurred neighbourhood.
#include <algorithm>

#include "image/ImageEdit.h"
#include "math/Rounding.h"

namespace XN {
Image &Image::sharpen(Flt power, Byte range, Bool clamp, Bool blur) {
  if (!range) return *this;
  return EditInPlace(*this, clamp, [&] {
    Image blurred;
    // The blur works on a copy because the last pass overwrites this image pixel by pixel, and
    // blurred must hold neighbourhoods of the unsharpened values.
    blurred.create(locked_size_.x, locked_size_.y, locked_size_.z, type_, IMAGE_MODE_MEMORY, 0);
    ForEachPixelBackwards(locked_size_, [&](Int x, Int y, Int z) { blurred.setColorF3D(x, y, z, colorF3D(x, y, z)); });
    if (blur)
      blurred.blur(range, clamp);
    else
      blurred.average(range, clamp);
    // With power 0.5, a value of 100 over a blurred 80 becomes 110. The clamp comes before the
    // Byte cast, so 300 ends as 255 instead of wrapping.
    auto sharp = [&](Byte c, Byte b) { return Byte(std::clamp(c + RoundInt((Int(c) - Int(b)) * power), 0, 255)); };
    ForEachPixelBackwards(locked_size_, [&](Int x, Int y, Int z) {
      Color c = color3D(x, y, z), b = blurred.color3D(x, y, z);
      setColor3D(x, y, z, Color(sharp(c.r, b.r), sharp(c.g, b.g), sharp(c.b, b.b), sharp(c.a, b.a)));
    });
  });
}
}  // namespace XN
