/*
 * Fills an ImportBytes with a whole file, from a File or from disk, and cuts texts out of it. Both
 * loaders reset the object first and set end only once every byte has arrived, so a failed load
 * leaves nothing to read. The text readers then move pos forward and give an empty text once
 * shortRead is set.
 */
#include "import/ImportBytes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "file/DiskPath.h"
#include "file/File.h"
#include "string/Str.h"

namespace XN {
Bool ImportBytes::read(File &f) {
  *this = ImportBytes();
  Long bytes = f.left();
  if (bytes < 0) return false;
  data.reset(new Byte[size_t(bytes)]);
  size = bytes;
  // getBytes takes an Int count, so a request is capped at 1 GiB: 2.5 GiB needs at least three.
  for (size_t done = 0; done < size_t(size);) {
    Int n = f.getBytes(data.get() + done, Int(std::min<size_t>(size_t(size) - done, size_t(1) << 30)));
    if (n <= 0) {
      *this = ImportBytes();
      return false;
    }
    done += size_t(n);
  }
  end = size;
  return true;
}

Bool ImportBytes::readDisk(const Str &name) {
  *this = ImportBytes();
  Char8 path[DiskPathSize];
  if (!DiskPathExisting(name, path)) return false;
  std::FILE *file = std::fopen(path, "rb");
  if (!file) return false;
  struct stat info;
  Bool ok = !fstat(fileno(file), &info) && S_ISREG(info.st_mode);
  if (ok) {
    size = info.st_size;
    data.reset(new Byte[size_t(size)]);
    ok = std::fread(data.get(), 1, size_t(size), file) == size_t(size);
  }
  std::fclose(file);
  if (!ok) {
    *this = ImportBytes();
    return false;
  }
  end = size;
  return true;
}

Str8 ImportBytes::text() {
  Str8 s;
  if (shortRead) return s;
  Long stop = pos;
  while (stop < end && data[size_t(stop)]) stop++;
  if (stop > pos) s = std::string(reinterpret_cast<CChar8 *>(&data[size_t(pos)]), size_t(stop - pos)).c_str();
  pos = stop < end ? stop + 1 : end;
  return s;
}

Str8 ImportBytes::fixedText(Int n) {
  Str8 s;
  if (!fits(n)) return s;
  const Byte *p = &data[size_t(pos)];
  Int length = 0;
  while (length < n && p[length]) length++;
  if (length) s = std::string(reinterpret_cast<CChar8 *>(p), size_t(length)).c_str();
  // The whole field is passed over: "ab" in 8 bytes still moves pos by 8.
  pos += n;
  return s;
}
}  // namespace XN
