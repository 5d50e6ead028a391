#pragma once
// The module sampled over a rectangle of the noise plane and coloured by a gradient: what the
// previews, the exports and Build make of a module. Both run their rows on threads workers (0:
// one per processor thread); a caller already running beside others on worker threads passes 1.
#include "NoiseGradientRender.h"
#include "NoiseModule.h"
#include "math/Vec2.h"
#include "memory/Memb.h"

namespace XN {
class Image;
}

namespace Editor {
// size.x x size.y f64 values into dest (rows from lower.y up, the upper bounds not sampled),
// not seamless.
void SamplePlane(noise::Module &module, XN::Dbl *dest, const XN::VecI2 &size, const XN::Vec2 &lower, const XN::Vec2 &upper, XN::Int threads);
// image becomes a software R8G8B8A8 picture of size coloured from values through the gradient's
// points (in list order); false, image emptied, for a gradient of fewer than two points, which
// the renderer cannot take.
XN::Bool RenderGradient(const XN::Memb<noise::Gradient> &gradient, XN::Image &image, const XN::Dbl *values, const XN::VecI2 &size, XN::Int threads);
}  // namespace Editor
