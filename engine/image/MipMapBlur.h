#pragma once
// The blur that Image::updateMipMaps applies to small levels when asked (Image::blur with the
// range and clamping off). The blur filters set it; while it is null, levels stay unblurred.
#include "base/Types.h"

namespace XN {
class Image;

using MipMapBlurFunc = void (*)(Image &image, Flt range, Bool clamp);
inline constinit MipMapBlurFunc MipMapBlur = nullptr;
}  // namespace XN
