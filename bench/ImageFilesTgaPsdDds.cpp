// TGA and PSD import against stb_image reading the same bytes from memory (into the file's own
// channel count), and DDS import of a BC3 file with its mip chain into a software Image against
// copying the same bytes into a buffer, at 2048 x 2048, side by side. The pictures are the
// shared benchmark picture (ImageFileBench.h): TGA as 32-bit raw and run-length files, PSD as
// four 8-bit channels raw and PackBits coded.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

#include "ImageFileBench.h"
#include "image/FourCC.h"
#include "../tests/engine/image/ImageFileBytes.h"

using namespace XN;
using namespace XNBench;  // BENCHMARK_CAPTURE names its function without a namespace

namespace {
constexpr Int TgaPsdDdsSide = 2048;

// The picture's rows as TGA stores 32-bit pixels (blue, green, red, alpha), top row first.
std::vector<Byte> BgraRows(const Image &image) {
  std::vector<Byte> out;
  for (Int y = 0; y < image.size().y; y++)
    for (Int x = 0; x < image.size().x; x++) {
      const Color c = image.color(x, y);
      out.insert(out.end(), {c.b, c.g, c.r, c.a});
    }
  return out;
}

XNBench::FileBytes TgaRaw(const Image &image) {
  return XNTest::Tga({.width = UInt(image.size().x), .height = UInt(image.size().y), .bits = 32, .descriptor = 0x20}, BgraRows(image));
}

XNBench::FileBytes TgaRle(const Image &image) {
  return XNTest::Tga({.image_type = 10, .width = UInt(image.size().x), .height = UInt(image.size().y), .bits = 32, .descriptor = 0x20},
                     XNTest::TgaRunLength(BgraRows(image), 4));
}

// Red, green, blue and alpha planes.
std::vector<Byte> Planes(const Image &image) {
  const Int w = image.size().x, h = image.size().y;
  std::vector<Byte> planes(size_t(w) * h * 4);
  for (Int y = 0; y < h; y++)
    for (Int x = 0; x < w; x++) {
      const Color c = image.color(x, y);
      const Byte channel[4] = {c.r, c.g, c.b, c.a};
      for (Int k = 0; k < 4; k++) planes[size_t(k) * w * h + size_t(y) * w + x] = channel[k];
    }
  return planes;
}

XNBench::FileBytes PsdRaw(const Image &image) {
  return XNTest::Psd({.channels = 4, .height = UInt(image.size().y), .width = UInt(image.size().x)}, Planes(image));
}

XNBench::FileBytes PsdPackBits(const Image &image) {
  return XNTest::Psd({.channels = 4, .height = UInt(image.size().y), .width = UInt(image.size().x), .compression = 1},
                     XNTest::PackBitsRows(Planes(image), image.size().x));
}

// The picture as a DXT5 file with every level, each level encoded from the resized picture.
XNBench::FileBytes DdsBc3(const Image &image) {
  const Int w = image.size().x, h = image.size().y, levels = TotalMipMaps(w, h, 1, IMAGE_BC3);
  UInt words[32] = {FourCC('D', 'D', 'S', ' '), 124, 0, UInt(h), UInt(w), 0, 0, UInt(levels)};
  words[19] = 32, words[20] = 4, words[21] = FourCC('D', 'X', 'T', '5');  // the pixel format
  XNBench::FileBytes out(128);
  std::memcpy(out.data(), words, 128);
  for (Int l = 0; l < levels; l++) {
    Image level;
    image.copyTry(level, std::max(1, w >> l), std::max(1, h >> l), 1, IMAGE_BC3, IMAGE_MODE_MEMORY, 1);
    out.insert(out.end(), level.data(), level.data() + ImageFaceSize(w, h, l, IMAGE_BC3));
  }
  return out;
}

void StbDecode(const XNBench::FileBytes &bytes, Pixels &pixels) {
  int w = 0, h = 0, n = 0;
  stbi_uc *decoded = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 0);
  pixels.assign(decoded, decoded + (decoded ? 1 : 0));  // the result observed, not copied
  stbi_image_free(decoded);
}

void CopyBytes(const XNBench::FileBytes &bytes, Pixels &pixels) {
  File f(bytes.data(), Int(bytes.size()));
  pixels.resize(bytes.size());
  f.get(pixels.data(), Int(bytes.size()));
}

Bool TgaImport(Image &image, File &f) { return image.ImportTGA(f); }
Bool PsdImport(Image &image, File &f) { return image.ImportPSD(f); }
Bool DdsImport(Image &image, File &f) { return image.ImportDDS(f, -1, IMAGE_MODE_MEMORY, -1); }
}  // namespace

BENCHMARK_CAPTURE(ImportLoop, ImportTGA_Raw, TgaRaw, TgaImport)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, StbTGA_Raw, TgaRaw, StbDecode)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportTGA_RunLength, TgaRle, TgaImport)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, StbTGA_RunLength, TgaRle, StbDecode)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportPSD_Raw, PsdRaw, PsdImport)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, StbPSD_Raw, PsdRaw, StbDecode)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportPSD_PackBits, PsdPackBits, PsdImport)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, StbPSD_PackBits, PsdPackBits, StbDecode)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportLoop, ImportDDS_BC3, DdsBc3, DdsImport)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DirectReadLoop, CopyDDS_BC3, DdsBc3, CopyBytes)->Arg(TgaPsdDdsSide)->Unit(benchmark::kMillisecond);
