// WebP files through libwebp, at a File's current position. The encoder imports the locked rows
// of RGBA, RGB, BGRA or BGR pixels as they are (straight into the YUV planes of a lossy
// picture) and writes through a callback into the File; the decoder reads a File in memory in
// place and writes straight into the Image's memory.
#include <webp/decode.h>
#include <webp/encode.h>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFilePath.h"
#include "math/Rounding.h"
#include "memory/Memt.h"

namespace XN {
namespace {
constexpr UInt RiffMagic = 0x46464952;  // "RIFF"
constexpr UInt WebpMagic = 0x50424557;  // "WEBP"
constexpr Int WebpMaxSide = 16383;      // the format's own limit

int WebpFileWrite(const uint8_t *data, size_t size, const WebPPicture *picture) {
  File &f = *static_cast<File *>(picture->custom_ptr);
  return size <= 0x7FFFFFFF && f.put(data, Int(size)) && f.ok();
}

// Quality 0..1 as a percentage, above 100 clamped; a negative one gives fallback.
Int WebpPercent(Flt quality, Int fallback) {
  Int q = RoundInt(quality * 100);
  return q < 0 ? fallback : q > 100 ? 100 : q;
}

// libwebp's import of rows of type, null for the types it has none for.
using WebpRowsImport = int (*)(WebPPicture *, const uint8_t *, int);
WebpRowsImport WebpImportOf(Int type) {
  switch (type) {
    case IMAGE_R8G8B8A8: return WebPPictureImportRGBA;
    case IMAGE_R8G8B8: return WebPPictureImportRGB;
    case IMAGE_B8G8R8A8: return WebPPictureImportBGRA;
    case IMAGE_B8G8R8: return WebPPictureImportBGR;
    default: return nullptr;
  }
}

Bool EncodeWebp(File &f, const Image &source, Flt rgb_quality, Flt alpha_quality) {
  WebPPicture picture;
  WebPConfig config;
  if (!WebPPictureInit(&picture) || !WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, 75)) return false;
  const Int q = WebpPercent(rgb_quality, 100);
  config.lossless = q == 100;
  config.quality = Flt(q);
  config.alpha_quality = WebpPercent(alpha_quality, q);
  // Lossless files keep the colour of transparent pixels, which libwebp would otherwise clear.
  config.exact = config.lossless;
  // Lossless encoding works on ARGB words, lossy on YUV planes: the import makes what it needs.
  picture.use_argb = config.lossless;
  picture.width = source.size().x;
  picture.height = source.size().y;
  picture.writer = WebpFileWrite;
  picture.custom_ptr = &f;
  Bool ok = WebpImportOf(source.hwType())(&picture, source.data(), source.pitch()) && WebPEncode(&config, &picture) && f.ok();
  WebPPictureFree(&picture);
  return ok;
}

// Reads the RIFF container whole and decodes it into image; the File ends behind the container.
Bool DecodeWebp(File &f, Image &image) {
  UInt header[3];
  if (!f.getRaw(header, Int(sizeof(header))) || header[0] != RiffMagic || header[2] != WebpMagic) return false;
  // The declared size is checked against what the File holds before anything is allocated.
  const Long riff_size = header[1];
  if (riff_size + 8 > f.left() + 12 || riff_size + 8 > 0x7FFFFFFF || !f.pos(f.pos() - 12)) return false;
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  // A File in memory is decoded in place, any other through a copy.
  const Int size = Int(riff_size + 8);
  Memt<Byte> copy;
  const Byte *data = f.memRun(size);
  if (data) {
    if (!f.pos(f.pos() + size)) return false;
  } else {
    copy.setNum(size);
    if (!f.getRaw(copy.data(), size)) return false;
    data = copy.data();
  }
  if (WebPGetFeatures(data, size_t(size), &config.input) != VP8_STATUS_OK) return false;
  const Bool alpha = config.input.has_alpha;
  if (!image.createTry(config.input.width, config.input.height, 1, alpha ? IMAGE_R8G8B8A8 : IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1)) return false;
  config.output.colorspace = alpha ? MODE_RGBA : MODE_RGB;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.data();
  config.output.u.RGBA.stride = image.pitch();
  config.output.u.RGBA.size = size_t(image.pitch()) * size_t(image.size().y);
  Bool ok = WebPDecode(data, size_t(size), &config) == VP8_STATUS_OK;
  WebPFreeDecBuffer(&config.output);
  return ok;
}
}  // namespace

Bool Image::ExportWEBP(File &f, Flt rgb_quality, Flt alpha_quality) const {
  ImageExportSource source;
  if (!source.lock(*this, IMAGE_R8G8B8A8, [](Int type) { return WebpImportOf(type) != nullptr; })) return false;
  return source->size().x <= WebpMaxSide && source->size().y <= WebpMaxSide && EncodeWebp(f, *source, rgb_quality, alpha_quality);
}

Bool Image::ImportWEBP(File &f) {
  if (DecodeWebp(f, *this)) return true;
  del();  // a failed import never leaves a partly filled Image
  return false;
}

Bool Image::ExportWEBP(const Str &name, Flt rgb_quality, Flt alpha_quality) const {
  return SaveFile(name, [&](File &f) { return ExportWEBP(f, rgb_quality, alpha_quality); });
}

Bool Image::ImportWEBP(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportWEBP(f); });
}
}  // namespace XN
