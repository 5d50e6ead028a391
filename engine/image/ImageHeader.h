#pragma once
// ImageHeader: what the header of an engine image file ("GFX\0", ImageFileFormat.h) says of
// the picture, in the current type numbering, and the header-only reads that fill it. The
// display's image-load shrink hook (Display.h) receives one.
//
// ImageLoadHeader reads the magic and header at the File's position and puts the position back
// where it was, whatever happens. A file of another magic, a version above 4, a header out of
// range (see Image::loadData) or a short read give false and a header of zeros. The path form
// opens the file from the archive set or the disk first (a missing file: zeros, false). Runs on
// the caller's thread; reads nothing but the header.
#include "base/Types.h"

namespace XN {
class File;
class Str;

struct ImageHeader {
  Int width = 0, height = 0, depth = 0, mipMaps = 0;
  Int type = 0;  // IMAGE_TYPE
  Int mode = 0;  // IMAGE_MODE, 0 to 3
};

Bool ImageLoadHeader(File &f, ImageHeader &header);
Bool ImageLoadHeader(const Str &path, ImageHeader &header);
}  // namespace XN
