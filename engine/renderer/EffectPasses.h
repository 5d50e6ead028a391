#pragma once
// What the renderer's screen-space effect passes share (the passes are RendererClass members,
// graphics/Renderer.h): the sizes of their targets and the values they derive from the display's
// settings (pure functions, any thread), and two drawing steps (main thread, like the passes).
#include "base/Types.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
class Image;
class ShaderTech;

// The luminance reductions of eye adaptation: the first level's side (a power of 4) and the
// number of levels down to 1 x 1. s = the smaller side of the view in render pixels (the view's
// display pixels view_px scaled by min(display, render) / display per axis) divided by 4; below 4
// one level of 1 x 1 straight from the source, else the largest power of 4 not above s and one
// level per power down to 1.
struct EyeAdaptLevels {
  Int size = 1, count = 1;
};
EyeAdaptLevels EyeAdaptLevelsFor(const VecI2 &display_res, const VecI2 &render_res, const VecI2 &view_px);

// The weight of the previous frames' luminance: clamp(1 / speed, 0.000035, 0.999965) raised to
// the time step dt (seconds). A speed that is not a number counts as the default 6.5.
Flt EyeAdaptStep(Flt speed, Dbl dt);

// The size of a reduced effect target: min(display, render) per axis shifted right by shift, at
// least 1.
VecI2 EffectTargetSize(const VecI2 &display_res, const VecI2 &render_res, Int shift);

// Whether a pass draws its dithered final technique: dither asked, the source (or the pass's own
// intermediate mid, when given) of more than 8 bits a channel, and the destination not.
Bool EffectDither(Bool asked, const Image &src, const Image *mid, const Image &dst);

// The texture rectangle of the display's view in a source of size px, shrunk by half a texel,
// for the taps of passes that keep inside the view ("ImgClamp": min, max). Reads the display.
Vec4 EffectViewClamp(const VecI2 &px);
// Sets "ImgClamp" to EffectViewClamp of src's size.
void EffectClampSet(const Image &src);
// Binds target alone with the whole target as viewport and draws tech (null: nothing) from src.
void EffectDraw(Image &target, ShaderTech *tech, const Image &src);
}  // namespace XN
