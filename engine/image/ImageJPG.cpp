// JPEG files through libjpeg-turbo, at a File's current position, with a source and a
// destination manager of our own that move the data in 4096-byte pieces (a File in memory is
// read in place). The library reports errors by longjmp: the functions that arm the jump hold
// nothing with a destructor, so the frames it skips own nothing; the Images and locks live in
// their callers.
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>

#include <csetjmp>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFileLimits.h"
#include "image/ImageFilePath.h"
#include "math/Rounding.h"

namespace XN {
namespace {
constexpr Int JpegPiece = 4096;

// The library's error manager with the jump back into the armed frame right behind it.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}  // warnings and errors are answered by the result alone

void JpegErrorSet(JpegError &error) {
  jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegErrorExit;
  error.mgr.output_message = JpegQuiet;
}

struct JpegFileDest {
  jpeg_destination_mgr mgr;
  File *file;
  JOCTET buffer[JpegPiece];
};

void JpegDestStart(j_compress_ptr info) {
  JpegFileDest &d = *reinterpret_cast<JpegFileDest *>(info->dest);
  d.mgr.next_output_byte = d.buffer;
  d.mgr.free_in_buffer = JpegPiece;
}

boolean JpegDestFull(j_compress_ptr info) {
  JpegFileDest &d = *reinterpret_cast<JpegFileDest *>(info->dest);
  d.file->put(d.buffer, JpegPiece);  // a failed write clears the File's ok state, read at the end
  JpegDestStart(info);
  return TRUE;
}

void JpegDestFinish(j_compress_ptr info) {
  JpegFileDest &d = *reinterpret_cast<JpegFileDest *>(info->dest);
  d.file->put(d.buffer, JpegPiece - Int(d.mgr.free_in_buffer));
}

struct JpegFileSource {
  jpeg_source_mgr mgr;
  File *file;
  JOCTET buffer[JpegPiece];
  Bool start_of_file;
  Long start;  // the File position where decoding began
};

void JpegSourceStart(j_decompress_ptr info) { reinterpret_cast<JpegFileSource *>(info->src)->start_of_file = true; }

// Refills the buffer; past the end of a file that gave some data an end-of-image marker is
// supplied, so a file cut short ends cleanly. Nothing at all suspends, which fails the header.
boolean JpegSourceFill(j_decompress_ptr info) {
  JpegFileSource &s = *reinterpret_cast<JpegFileSource *>(info->src);
  // A File in memory is handed over in place, all at once: no copy, and the decoder keeps
  // enough bytes ahead to take its fast Huffman path.
  Long left = s.file->left();
  if (s.start_of_file && left > 0 && left <= 0x7FFFFFFF)
    if (const Byte *run = s.file->memRun(left)) {
      s.file->pos(s.file->pos() + left);
      s.mgr.next_input_byte = run;
      s.mgr.bytes_in_buffer = size_t(left);
      s.start_of_file = false;
      return TRUE;
    }
  Int n = s.file->getBytes(s.buffer, JpegPiece);
  if (n <= 0) {
    if (s.start_of_file) return FALSE;
    s.buffer[0] = 0xFF;
    s.buffer[1] = JPEG_EOI;
    n = 2;
  }
  s.mgr.next_input_byte = s.buffer;
  s.mgr.bytes_in_buffer = size_t(n);
  s.start_of_file = false;
  return TRUE;
}

void JpegSourceSkip(j_decompress_ptr info, long n) {
  if (n <= 0) return;
  jpeg_source_mgr &mgr = *info->src;
  while (size_t(n) > mgr.bytes_in_buffer) {
    n -= long(mgr.bytes_in_buffer);
    if (!JpegSourceFill(info)) return;
  }
  mgr.next_input_byte += n;
  mgr.bytes_in_buffer -= size_t(n);
}

void JpegSourceFinish(j_decompress_ptr) {}

// Puts the File right behind the data the decoder consumed, never before the start.
void JpegSourceRewind(const JpegFileSource &s) {
  Long pos = s.file->pos() - Long(s.mgr.bytes_in_buffer);
  s.file->pos(pos < s.start ? s.start : pos);
}

struct JpegWrite {
  Int width, height, components, quality, sub_sample;
  J_COLOR_SPACE space;
  const Byte *data;
  Long pitch;
};

Bool WriteJpegStream(File &f, const JpegWrite &w) {
  jpeg_compress_struct info;
  JpegError error;
  JpegFileDest dest;
  dest.mgr.next_output_byte = nullptr;
  dest.mgr.free_in_buffer = 0;
  dest.mgr.init_destination = JpegDestStart;
  dest.mgr.empty_output_buffer = JpegDestFull;
  dest.mgr.term_destination = JpegDestFinish;
  dest.file = &f;
  JpegErrorSet(error);
  info.err = &error.mgr;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  info.dest = &dest.mgr;
  info.image_width = JDIMENSION(w.width);
  info.image_height = JDIMENSION(w.height);
  info.input_components = w.components;
  info.in_color_space = w.space;
  jpeg_set_defaults(&info);
  if (w.space != JCS_GRAYSCALE) {
    info.comp_info[0].h_samp_factor = w.sub_sample == 0 ? 1 : 2;
    info.comp_info[0].v_samp_factor = w.sub_sample == 0 || w.sub_sample == 1 ? 1 : 2;
  }
  jpeg_set_quality(&info, w.quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<Byte *>(w.data) + Long(info.next_scanline) * w.pitch;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return f.ok();
}

Bool ReadJpegStream(File &f, Image &image) {
  jpeg_decompress_struct info;
  JpegError error;
  JpegFileSource src;
  src.mgr.next_input_byte = nullptr;
  src.mgr.bytes_in_buffer = 0;
  src.mgr.init_source = JpegSourceStart;
  src.mgr.fill_input_buffer = JpegSourceFill;
  src.mgr.skip_input_data = JpegSourceSkip;
  src.mgr.resync_to_restart = jpeg_resync_to_restart;
  src.mgr.term_source = JpegSourceFinish;
  src.file = &f;
  src.start_of_file = true;
  src.start = f.pos();
  JpegErrorSet(error);
  info.err = &error.mgr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    JpegSourceRewind(src);
    return false;
  }
  jpeg_create_decompress(&info);
  info.src = &src.mgr;
  Bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
  // Sizes are checked before the decoder or the Image allocates anything for the picture.
  ok = ok && info.image_width <= JDIMENSION(ImageFileMaxSide) && info.image_height <= JDIMENSION(ImageFileMaxSide);
  if (ok) {
    jpeg_start_decompress(&info);
    Int type = info.output_components == 1 && info.out_color_space == JCS_GRAYSCALE ? IMAGE_L8
               : info.output_components == 3 && info.out_color_space == JCS_RGB   ? IMAGE_R8G8B8
                                                                                   : IMAGE_NONE;
    ok = type != IMAGE_NONE && image.createTry(Int(info.output_width), Int(info.output_height), 1, type, IMAGE_MODE_MEMORY, 1);
    while (ok && info.output_scanline < info.output_height) {
      JSAMPROW row = image.data() + Long(info.output_scanline) * image.pitch();
      jpeg_read_scanlines(&info, &row, 1);
    }
    if (ok) jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  JpegSourceRewind(src);
  return ok;
}

// The compressor's colour space for rows of hw_type as they lie in memory; false for the rest.
Bool JpegLayout(Int hw_type, J_COLOR_SPACE &space, Int &components) {
  switch (hw_type) {
    case IMAGE_B8G8R8A8:
    case IMAGE_B8G8R8X8: space = JCS_EXT_BGRX, components = 4; return true;
    case IMAGE_R8G8B8A8:
    case IMAGE_R8G8B8X8: space = JCS_EXT_RGBX, components = 4; return true;
    case IMAGE_R8G8B8: space = JCS_RGB, components = 3; return true;
    case IMAGE_B8G8R8: space = JCS_EXT_BGR, components = 3; return true;
    case IMAGE_L8:
    case IMAGE_A8:
    case IMAGE_I8: space = JCS_GRAYSCALE, components = 1; return true;
    default: return false;
  }
}

Bool JpegTakes(Int hw_type) {
  J_COLOR_SPACE space;
  Int components;
  return JpegLayout(hw_type, space, components);
}
}  // namespace

Bool Image::ExportJPG(File &f, Flt quality, Int sub_sample) const {
  Int q = RoundInt(quality * 100);
  q = q < 0 ? 80 : q == 0 ? 1 : q > 100 ? 100 : q;
  ImageExportSource source;
  if (!source.lock(*this, type() == IMAGE_I16 ? IMAGE_L8 : IMAGE_R8G8B8, JpegTakes)) return false;
  JpegWrite w{source->size().x, source->size().y, 0, q, sub_sample, JCS_UNKNOWN, nullptr, 0};
  JpegLayout(source->hwType(), w.space, w.components);
  w.data = source->data();
  w.pitch = source->pitch();
  return WriteJpegStream(f, w);
}

Bool Image::ImportJPG(File &f) {
  if (ReadJpegStream(f, *this)) return true;
  del();  // a failed import never leaves a partly filled Image
  return false;
}

Bool Image::ExportJPG(const Str &name, Flt quality, Int sub_sample) const {
  return SaveFile(name, [&](File &f) { return ExportJPG(f, quality, sub_sample); });
}

Bool Image::ImportJPG(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportJPG(f); });
}
}  // namespace XN
