#pragma once
// A 2-D colour sampler applied to a whole level, for resampling: every pixel (x, y) of dest's
// locked level gets the sampler's value of src's locked level at
// (x x scale.x + offset.x, y x scale.y + offset.y), exactly the value the per-pixel sampler
// (Image::colorF...) gives, written with setColorF3D into every slice of dest. Each column's
// and each row's footprint is computed once. The caller locks both images.
#include "base/Types.h"

namespace XN {
class Image;
struct Vec2;

using ColorGrid = void (*)(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);

void ColorGridLinear(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
void ColorGridCatmullRom(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
void ColorGridMitchell(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
void ColorGridCatmullRomRadial(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
void ColorGridSinc(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
void ColorGridSincRadial(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight);
}  // namespace XN
