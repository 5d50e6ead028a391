#pragma once
// The module sampled over a rectangle of the noise plane and coloured by a gradient: what the
// previews, the exports and Build make of a module. Both run their rows on threads workers (0:
// one per processor thread); a caller already running beside others on worker threads passes 1.
#include "NoiseGradientRender.h"
#include "NoiseModule.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "memory/Memb.h"

namespace XN {
class Image;
}

namespace Editor {
// size.x x size.y f64 values into dest (rows from lower.y up, the upper bounds not sampled),
// not seamless.
void SamplePlane(noise::Module &module, XN::Dbl *dest, const XN::VecI2 &size, const XN::Vec2 &lower, const XN::Vec2 &upper, XN::Int threads);
// The d x d values of one area (x, 0, z) of the noise plane at scale (the extent of an area):
// x from x * scale to (x + 1) * scale and y from -(z + 1) * scale to -z * scale.
void SampleArea(noise::Module &module, XN::Dbl *dest, const XN::VecI &area, XN::Int d, XN::Dbl scale, XN::Int threads);
// The workers each area's builder and renderer take when areas run side by side on every thread
// the process may use: the threads left over.
XN::Int ThreadsPerArea(XN::Int areas);
// image becomes a software R8G8B8A8 picture of size coloured from values through the gradient's
// points (in list order); false, image emptied, for a gradient of fewer than two points, which
// the renderer cannot take.
XN::Bool RenderGradient(const XN::Memb<noise::Gradient> &gradient, XN::Image &image, const XN::Dbl *values, const XN::VecI2 &size, XN::Int threads);
}  // namespace Editor
