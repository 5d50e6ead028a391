// The PVRTC decoder over arbitrary words: the input, repeated as needed, fills a PVRTC2 and a
// PVRTC4 image of a size taken from its first and last bytes; each must decode into a software
// R8G8B8A8 image of the stored (square) size that shows the asked size.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "image/Image.h"
#include "image/PVRTCCodec.h"

namespace {
void PvrCheck(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace XN;
  if (!size) return 0;
  Int w = 1 + data[0] % 40, h = 1 + data[size - 1] % 40;
  for (IMAGE_TYPE type : {IMAGE_PVRTC2, IMAGE_PVRTC4}) {
    Image src, dest;
    PvrCheck(src.createTry(w, h, 1, type, IMAGE_MODE_MEMORY));
    for (Long i = 0; i < src.memUsage(); i++) src.data()[i] = data[size_t(i) % size];
    PvrCheck(DecompressPVRTC(src, dest));
    PvrCheck(dest.hwType() == IMAGE_R8G8B8A8 && dest.hwSize().x == src.hwSize().x && dest.hwSize().y == src.hwSize().y);
    PvrCheck(dest.size().x == w && dest.size().y == h && dest.size().z == 1);
  }
  return 0;
}
