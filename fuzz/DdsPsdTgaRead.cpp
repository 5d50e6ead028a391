// The DDS, PSD and TGA readers over arbitrary bytes from memory, the first byte choosing the
// reader (DDS and PSD get their magic in front of the rest, so they get past the first check)
// and, for DDS, whether a block file may become a texture: a stream either reads into an Image
// within the readers' limit or fails and leaves the Image empty.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageFileLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size < 1 || size > 1 << 20) return 0;
  const Int reader = data[0] % 3;
  std::vector<uint8_t> stream;
  if (reader == 0) stream = {'D', 'D', 'S', ' '};
  if (reader == 1) stream = {'8', 'B', 'P', 'S'};
  stream.insert(stream.end(), data + 1, data + size);
  File f(stream.data(), Int(stream.size()));
  Image image;
  const Bool ok = reader == 0   ? image.ImportDDS(f, -1, data[0] & 4 ? -1 : IMAGE_MODE_MEMORY, -1)
                  : reader == 1 ? image.ImportPSD(f)
                                : image.ImportTGA(f);
  if (ok) {
    const VecI &s = image.size();
    if (s.x < 1 || s.y < 1 || s.x > ImageFileMaxSide || s.y > ImageFileMaxSide) std::abort();
  } else if (image.type() != IMAGE_NONE || image.data()) {
    std::abort();
  }
  return 0;
}
