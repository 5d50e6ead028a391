#pragma once
// The path forms that every image file writer and reader shares around its File form. A writer
// opens the disk file (created or cut to 0 bytes); when its File form or the last flush fails,
// the file is closed and deleted, so a failed export never leaves a partial file behind. A
// reader opens the file from the archive set or the disk; a file that cannot be opened
// empties the Image. Both run on the caller's thread and show no message.
#include "file/File.h"
#include "file/FileChange.h"
#include "image/Image.h"

namespace XN {
template <typename WriteForm> Bool WriteImageFile(const Str &name, WriteForm &&write) {
  File f;
  if (!f.write(name)) return false;
  if (write(f) && f.flushOK()) return true;
  f.del();
  FileDelete(name);
  return false;
}

template <typename ReadForm> Bool ReadImageFile(Image &image, const Str &name, ReadForm &&read) {
  File f;
  if (f.read(name)) return read(f);
  image.del();
  return false;
}
}  // namespace XN
