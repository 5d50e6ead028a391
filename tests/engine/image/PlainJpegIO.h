#pragma once
// libjpeg-turbo used directly, for the tests and the benchmark that compare the engine's JPEG
// files with it: rows encoded into a byte vector through the library's memory destination.
// Library errors end the program (the library's own error exit): the inputs are the caller's.
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace XNTest {
struct PlainJpegRows {
  int width, height, components;
  J_COLOR_SPACE space;
  const unsigned char *data;
  size_t pitch;      // 0 repeats the first row
  int quality = -1;  // -1: the library's default tables
  int factor = 0;    // 0: the library's default sampling of component 0, else both its factors
};

inline std::vector<unsigned char> PlainJpegEncode(const PlainJpegRows &rows) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(rows.width);
  info.image_height = JDIMENSION(rows.height);
  info.input_components = rows.components;
  info.in_color_space = rows.space;
  jpeg_set_defaults(&info);
  if (rows.factor) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = rows.factor;
  if (rows.quality >= 0) jpeg_set_quality(&info, rows.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char *>(rows.data) + rows.pitch * info.next_scanline;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<unsigned char> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}
}  // namespace XNTest
