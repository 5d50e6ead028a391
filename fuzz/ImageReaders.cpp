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
  static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> png(png_signature, png_signature + 8), bmp{'B', 'M'};
  png.insert(png.end(), data, data + size);
  bmp.insert(bmp.end(), data, data + size);
  for (Int reader = 0; reader < 2; reader++) {
    const std::vector<uint8_t> &stream = reader ? bmp : png;
    File f(stream.data(), Int(stream.size()));
    Image image;
    if (reader ? image.ImportBMP(f) : image.ImportPNG(f)) {
      if (image.size().x < 1 || image.size().x > ImageFileMaxSide || image.size().y > ImageFileMaxSide) std::abort();
    } else if (image.type() != IMAGE_NONE) {
      std::abort();
    }
  }
  return 0;
}
