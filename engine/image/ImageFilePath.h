#pragma once
// The path form that every image file reader shares around its File form: the file opened from
// the archive set or the disk; a file that cannot be opened empties the Image. Writers save by
// path through SaveFile (FileReplace.h), so a failed export keeps the previous file and leaves
// no partial one behind. Runs on the caller's thread and shows no message.
#include "file/File.h"
#include "image/Image.h"

namespace XN {
template <typename ReadForm> Bool ReadImageFile(Image &image, const Str &name, ReadForm &&read) {
  File f;
  if (f.read(name)) return read(f);
  image.del();
  return false;
}
}  // namespace XN
