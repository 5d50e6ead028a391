// The image file readers over arbitrary bytes: a stream either reads into an Image of a known
// type and of sizes within the readers' limit, or fails and leaves the Image empty.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageFileLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (size > 1 << 20) return 0;
  // Each reader gets the input after its own magic, so it gets past the first check.
  static const std::vector<uint8_t> magics[4] = {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, {'B', 'M'}, {0xFF, 0xD8}, {0, 0, 1, 0}};
  for (Int reader = 0; reader < 4; reader++) {
    std::vector<uint8_t> stream = magics[reader];
    stream.insert(stream.end(), data, data + size);
    File f(stream.data(), Int(stream.size()));
    Image image;
    Bool ok = reader == 0   ? image.ImportPNG(f)
              : reader == 1 ? image.ImportBMP(f)
              : reader == 2 ? image.ImportJPG(f)
                            : image.ImportICO(f);
    if (ok) {
      if (image.size().x < 1 || image.size().x > ImageFileMaxSide || image.size().y > ImageFileMaxSide) std::abort();
    } else if (image.type() != IMAGE_NONE) {
      std::abort();
    }
  }
  return 0;
}
