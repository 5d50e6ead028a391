// The readers of DDS and PSD files, which the engine does not have yet: the front-end calls
// them in their places, and they take nothing and leave the Image empty.
#include "image/Image.h"

namespace XN {
Bool Image::ImportDDS(File &, Int, Int, Int) { return del(), false; }
Bool Image::ImportDDS(const Str &, Int, Int, Int) { return del(), false; }
Bool Image::ImportDDS(const Str &) { return del(), false; }
Bool Image::ImportPSD(File &) { return del(), false; }
Bool Image::ImportPSD(const Str &) { return del(), false; }
}  // namespace XN
