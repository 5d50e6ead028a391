/*
 * Turns a filter number into a constant row of function pointers, so that one lookup settles the
 * point samplers, the area kernel and the halving shortcut. Small templates adapt the member
 * samplers of Image to plain functions, and the table gathers them by filter. A second copy of the
 * default row, with halving switched off, serves numbers outside the table. Everything is
 * constexpr, so no set-up call is needed. Entries may be null, and a caller has to test for that
 * before calling through them.
 */
#include "image/FilterType.h"

#include "image/AreaKernel.h"
#include "image/Image.h"
#include "image/SampleAxis.h"

namespace XN {
namespace {
// A sampler of Image as a plain function of the image.
template <Vec4 (Image::*Sample)(Flt, Flt, Bool, Bool) const> Vec4 Color2D(const Image &i, Flt x, Flt y, Bool c, Bool a) { return (i.*Sample)(x, y, c, a); }
template <Flt (Image::*Sample)(Flt, Flt, Bool) const> Flt Pixel2D(const Image &i, Flt x, Flt y, Bool c) { return (i.*Sample)(x, y, c); }
// The volume samplers take no alpha-weight flag, unlike the 2-D colour ones.
template <Vec4 (Image::*Sample)(Flt, Flt, Flt, Bool) const> Vec4 Color3D(const Image &i, Flt x, Flt y, Flt z, Bool c) { return (i.*Sample)(x, y, z, c); }
template <Flt (Image::*Sample)(Flt, Flt, Flt, Bool) const> Flt Pixel3D(const Image &i, Flt x, Flt y, Flt z, Bool c) { return (i.*Sample)(x, y, z, c); }

// Rounding picks one pixel, so the clamp and alpha-weight arguments are ignored. The two nulls
// mean no whole-level sampler and no area kernel.
constexpr FilterSamplers Nearest = {
    [](const Image &i, Flt x, Flt y, Bool, Bool) { return i.colorF(SampleRound(x), SampleRound(y)); },
    nullptr,
    [](const Image &i, Flt x, Flt y, Bool) { return i.pixelF(SampleRound(x), SampleRound(y)); },
    [](const Image &i, Flt x, Flt y, Flt z, Bool) { return i.colorF3D(SampleRound(x), SampleRound(y), SampleRound(z)); },
    [](const Image &i, Flt x, Flt y, Flt z, Bool) { return i.pixelF3D(SampleRound(x), SampleRound(y), SampleRound(z)); },
    nullptr,
    HALVING_PICK,
};

// Indexed by FILTER_TYPE.
constexpr FilterSamplers Filters[] = {
    Nearest,
    {Color2D<&Image::colorFLinear>, ColorGridLinear, Pixel2D<&Image::pixelFLinear>, Color3D<&Image::colorF3DLinear>, Pixel3D<&Image::pixelF3DLinear>,
     &AreaLinearKernel, HALVING_AVERAGE},
    {Color2D<&Image::colorFCatmullRom>, ColorGridCatmullRom, Pixel2D<&Image::pixelFCatmullRom>, Color3D<&Image::colorF3DCatmullRom>,
     Pixel3D<&Image::pixelF3DCatmullRom>, &AreaCatmullRomKernel, HALVING_NONE},
    {Color2D<&Image::colorFMitchell>, ColorGridMitchell, Pixel2D<&Image::pixelFMitchell>, Color3D<&Image::colorF3DCatmullRom>, Pixel3D<&Image::pixelF3DCatmullRom>,
     &AreaMitchellKernel, HALVING_NONE},
    {Color2D<&Image::colorFCatmullRomRadial>, ColorGridCatmullRomRadial, Pixel2D<&Image::pixelFCatmullRomRadial>, Color3D<&Image::colorF3DCatmullRom>,
     Pixel3D<&Image::pixelF3DCatmullRom>, &AreaCatmullRomRadialKernel, HALVING_KERNEL8},
    {Color2D<&Image::colorFSinc>, ColorGridSinc, Pixel2D<&Image::pixelFSinc>, Color3D<&Image::colorF3DSinc>, Pixel3D<&Image::pixelF3DSinc>,
     &AreaSincKernel, HALVING_NONE},
    {Color2D<&Image::colorFSincRadial>, ColorGridSincRadial, Pixel2D<&Image::pixelFSincRadial>, Color3D<&Image::colorF3DSinc>, Pixel3D<&Image::pixelF3DSinc>,
     &AreaSincRadialKernel, HALVING_NONE},
    {Color2D<&Image::colorFSincRadial>, ColorGridSincRadial, Pixel2D<&Image::pixelFSincRadial>, Color3D<&Image::colorF3DSinc>, Pixel3D<&Image::pixelF3DSinc>,
     &AreaCatmullRomRadialKernel, HALVING_KERNEL8},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, HALVING_NONE},
};
// Catches a filter added without a row, but not rows in the wrong order: those must be kept in
// step with the enum by hand.
static_assert(Elms(Filters) == FILTER_NO_SCALE + 1);

// FILTER_DEFAULT without its halving shortcut.
constexpr FilterSamplers DefaultWithoutHalving = {
    Filters[FILTER_DEFAULT].color,   Filters[FILTER_DEFAULT].colorGrid, Filters[FILTER_DEFAULT].pixel, Filters[FILTER_DEFAULT].color3D,
    Filters[FILTER_DEFAULT].pixel3D, Filters[FILTER_DEFAULT].area,      HALVING_NONE};
}  // namespace

// The unsigned cast folds both range checks into one: -1 becomes 4294967295 and gets the default
// without halving, as 9 does, while 8 still returns its row of nulls. The reference is to static
// data and stays valid.
const FilterSamplers &FilterSamplersOf(Int filter) { return UInt(filter) <= FILTER_NO_SCALE ? Filters[filter] : DefaultWithoutHalving; }
}  // namespace XN
