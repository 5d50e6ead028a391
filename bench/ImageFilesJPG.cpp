// JPEG export and import against direct libjpeg-turbo calls with the same pixels and settings
// (RGBA rows with the fourth byte dropped, quality 80, chroma halved both ways, the library's
// memory destination and source), at 65 x 65 and 1024 x 1024, side by side.
#include "ImageFileBench.h"
#include "../tests/engine/image/PlainJpegIO.h"

using namespace XN;
using namespace XNBench;  // BENCHMARK_CAPTURE names its function without a namespace

namespace {
XNBench::FileBytes JpgDirectEncode(const Image &image) {
  return XNTest::PlainJpegEncode({image.size().x, image.size().y, 4, JCS_EXT_RGBX, image.data(), image.pitch(), 80, 2});
}

// Errors end the benchmark program (the library's own error exit).
void JpgDirectDecode(const XNBench::FileBytes &bytes, XNBench::Pixels &pixels) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), (unsigned long)bytes.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  size_t pitch = size_t(info.output_width) * size_t(info.output_components);
  pixels.resize(pitch * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + pitch * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

Bool JpgExport(const Image &image, File &f) { return image.ExportJPG(f, -1, -1); }
Bool JpgImport(Image &image, File &f) { return image.ImportJPG(f); }
}  // namespace

BENCHMARK_CAPTURE(ExportLoop, ExportJPG, JpgExport)->Arg(65)->Arg(1024);
BENCHMARK_CAPTURE(DirectWriteLoop, DirectJPGWrite, JpgDirectEncode)->Arg(65)->Arg(1024);
BENCHMARK_CAPTURE(ImportLoop, ImportJPG, JpgDirectEncode, JpgImport)->Arg(65)->Arg(1024);
BENCHMARK_CAPTURE(DirectReadLoop, DirectJPGRead, JpgDirectEncode, JpgDirectDecode)->Arg(65)->Arg(1024);
