// The readers and writers of DDS, PSD and TGA files, which the engine does not have
// yet: the front-end calls them in their places, and they take nothing and write nothing.
#include "image/Image.h"

namespace XN {
Bool Image::ImportDDS(File &, Int, Int, Int) { return del(), false; }
Bool Image::ImportPSD(File &) { return del(), false; }
Bool Image::ImportTGA(File &) { return del(), false; }
Bool Image::ExportTGA(const Str &) const { return false; }
}  // namespace XN
