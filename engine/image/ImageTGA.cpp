// Truevision TGA files: an 18-byte header, an identification field, an optional colour map of
// 24-bit entries, then raw or run-length coded pixels. The reader takes mapped (8-bit indexes),
// true-colour (15, 16, 24 or 32 bits) and grey (8 to 32 bits) pictures, bottom-up or top-down,
// either column order; the writer makes uncompressed top-down grey (one byte) or true-colour
// (three or four bytes) files. The format has no magic, so the reader refuses every header
// field it does not take.
#include <algorithm>
#include <cstring>

#include "file/File.h"
#include "file/FileReplace.h"
#include "image/BgrRows.h"
#include "image/ByteOrder.h"
#include "image/Image.h"
#include "image/ImageExportSource.h"
#include "image/ImageFileLimits.h"
#include "image/ImageFilePath.h"
#include "memory/Memt.h"

namespace XN {
namespace {
constexpr Int TgaHeaderBytes = 18;
constexpr Int TgaRightToLeft = 0x10, TgaTopDown = 0x20;  // descriptor bits
constexpr Int TgaMaxSide = 65535;                          // the header's 16-bit sides
constexpr Int TgaRunPixels = 128;                          // the most pixels one packet covers

struct TgaHeader {
  Int id_length = 0, map_type = 0, image_type = 0, map_length = 0, map_entry_bits = 0;
  Int width = 0, height = 0, bits = 0, descriptor = 0;

  Bool mapped() const { return (image_type & 7) == 1; }
  Bool grey() const { return (image_type & 7) == 3; }
  Bool runLength() const { return image_type >= 9; }
  Int pixelBytes() const { return (bits + 7) / 8; }

  // Reads the header; false for a field the reader does not take.
  Bool read(File &f) {
    Byte b[TgaHeaderBytes];
    if (!f.getRaw(b, TgaHeaderBytes)) return false;
    id_length = b[0], map_type = b[1], image_type = b[2], map_length = Int(GetLE16(b + 5)), map_entry_bits = b[7];
    width = Int(GetLE16(b + 12)), height = Int(GetLE16(b + 14)), bits = b[16], descriptor = b[17];
    const Int kind = image_type & 7;
    if ((image_type & ~8) != kind || kind < 1 || kind > 3) return false;  // 1, 2, 3, 9, 10, 11
    if (map_type > 1 || (map_type == 1) != (map_length != 0) || (map_type == 1 && map_entry_bits != 24)) return false;
    if (mapped() && (map_type != 1 || bits != 8)) return false;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
    return width >= 1 && height >= 1 && width <= ImageFileMaxSide && height <= ImageFileMaxSide;
  }

  // The type the pixels read into when the caller asks for none.
  Int naturalType() const {
    if (mapped()) return IMAGE_R8G8B8;
    switch (bits) {
      case 8: return IMAGE_L8;
      case 15:
      case 16: return grey() ? IMAGE_I16 : IMAGE_R8G8B8;
      case 24: return grey() ? IMAGE_I24 : IMAGE_R8G8B8;
      default: return grey() ? IMAGE_I32 : IMAGE_B8G8R8A8;
    }
  }

  // The least bytes the pixel data can take: every pixel raw, or one packet header and one
  // pixel for every TgaRunPixels pixels.
  Long leastPixelBytes() const {
    const Long pixels = Long(width) * height;
    return runLength() ? (pixels + TgaRunPixels - 1) / TgaRunPixels * (1 + pixelBytes()) : pixels * pixelBytes();
  }
};

// What the reader keeps from the header while it fills the rows: the pixel layout, the colour
// map and the run-length packet that a row left unfinished.
class TgaReadState {
 public:
  explicit TgaReadState(const TgaHeader &h) : mapped_(h.mapped()), bits_(h.bits), bytes_(h.pixelBytes()) {}

  // Reads the map's entries (blue, green, red) as opaque colours.
  Bool readMap(File &f, Int entries) {
    Memt<Byte> raw;
    raw.setNum(entries * 3);
    if (!f.getRaw(raw.data(), entries * 3)) return false;
    map_.setNum(entries);
    for (Int i = 0; i < entries; i++) map_[i] = Color(raw[i * 3 + 2], raw[i * 3 + 1], raw[i * 3], 255);
    return true;
  }

  // Reads count raw pixels into row y of the locked image from column x.
  void readRawRow(Image &image, File &f, Int y, Int x, Int count) {
    row_.setNum(count * bytes_);
    f.get(row_.data(), count * bytes_);
    decode(image, row_.data(), y, x, count);
  }

  // Reads row y from run-length packets; a packet longer than the row goes on in the next one.
  void readRleRow(Image &image, File &f, Int y) {
    const Int width = image.size().x, pixel = image.bytePP();
    for (Int x = 0; x < width;) {
      if (!pending_) {
        const Byte h = f.getByte();
        run_ = h >= 128;
        pending_ = run_ ? h - 127 : h + 1;
        if (run_) f.get(value_, bytes_);
      }
      const Int count = std::min(pending_, width - x);
      if (run_) {
        decode(image, value_, y, x, 1);
        Byte *first = image.data() + Long(y) * image.pitch() + Long(x) * pixel;
        for (Int i = 1; i < count; i++) std::memcpy(first + i * pixel, first, size_t(pixel));
      } else {
        readRawRow(image, f, y, x, count);
      }
      pending_ -= count;
      x += count;
    }
  }

 private:
  // Converts count file pixels at src into row y from column x: straight byte copies where
  // the Image's layout allows, else through the colour access.
  void decode(Image &image, const Byte *src, Int y, Int x, Int count) const {
    Byte *out = image.data() + Long(y) * image.pitch() + Long(x) * image.bytePP();
    const IMAGE_TYPE hw = image.hwType();
    if (bits_ == 8) {
      if (mapped_) {
        for (Int i = 0; i < count; i++) image.setColor(x + i, y, src[i] < map_.elms() ? map_[src[i]] : Color(0, 0, 0, 0));
      } else if (image.bytePP() == 1) {
        std::memcpy(out, src, size_t(count));
      } else {
        for (Int i = 0; i < count; i++) image.setColor(x + i, y, Color(src[i], src[i], src[i], 255));
      }
    } else if (bits_ <= 16) {
      for (Int i = 0; i < count; i++) {
        const UInt w = GetLE16(src + 2 * i);
        image.setColor(x + i, y, Color(Byte((w >> 7) & 0xF8), Byte((w >> 2) & 0xF8), Byte((w << 3) & 0xFF), 255));
      }
    } else if (bits_ == 24) {
      if (hw == IMAGE_B8G8R8A8) {
        for (Int i = 0; i < count; i++, out += 4, src += 3) out[0] = src[0], out[1] = src[1], out[2] = src[2], out[3] = 255;
      } else if (hw == IMAGE_R8G8B8) {
        for (Int i = 0; i < count; i++, out += 3, src += 3) out[0] = src[2], out[1] = src[1], out[2] = src[0];
      } else if (hw == IMAGE_B8G8R8) {
        std::memcpy(out, src, size_t(count) * 3);
      } else {
        for (Int i = 0; i < count; i++, src += 3) image.setColor(x + i, y, Color(src[2], src[1], src[0], 255));
      }
    } else if (hw == IMAGE_B8G8R8A8) {
      std::memcpy(out, src, size_t(count) * 4);
    } else if (hw == IMAGE_R8G8B8A8) {
      for (Int i = 0; i < count; i++, out += 4, src += 4) out[0] = src[2], out[1] = src[1], out[2] = src[0], out[3] = src[3];
    } else {
      for (Int i = 0; i < count; i++, src += 4) image.setColor(x + i, y, Color(src[2], src[1], src[0], src[3]));
    }
  }

  Bool mapped_;
  Int bits_, bytes_;
  Memt<Color, 256 * sizeof(Color)> map_;
  Memt<Byte> row_;
  // The run-length packet under way: pixels left, a run (else raw pixels) and the run's pixel.
  Int pending_ = 0;
  Bool run_ = false;
  Byte value_[4] = {};
};

Bool ReadTga(Image &image, File &f, Int type, Int mode, Int mip_maps) {
  mode = mode == IMAGE_MODE_TEXTURE ? IMAGE_MODE_TEXTURE : IMAGE_MODE_MEMORY;
  if (mip_maps < 0) mip_maps = 1;
  TgaHeader h;
  if (!h.read(f) || !f.pos(f.pos() + h.id_length) || Long(h.map_length) * 3 > f.left()) return false;
  TgaReadState state(h);
  if (h.map_length && !state.readMap(f, h.map_length)) return false;
  if (h.leastPixelBytes() > f.left()) return false;  // refused before the Image is made

  const Int wanted = type > 0 ? type : h.naturalType();
  const Bool compressed = ImageTypeRow(wanted).compressed;
  if (!image.createTry(h.width, h.height, 1, compressed ? IMAGE_B8G8R8A8 : wanted, mode, compressed ? 1 : mip_maps) ||
      !image.lock(LOCK_WRITE))
    return false;
  // A File cut short reads as zeros and clears its ok state: the import then fails.
  for (Int i = 0; i < h.height; i++) {
    const Int y = h.descriptor & TgaTopDown ? i : h.height - 1 - i;
    if (h.runLength())
      state.readRleRow(image, f, y);
    else
      state.readRawRow(image, f, y, 0, h.width);
  }
  image.unlock();
  if (!f.ok()) return false;
  if (h.descriptor & TgaRightToLeft) image.mirrorX();
  if (!compressed) {
    image.updateMipMaps(FILTER_DEFAULT, true);
    return true;
  }
  return image.copyTry(image, -1, -1, -1, wanted, mode, mip_maps, FILTER_DEFAULT, true);
}
}  // namespace

Bool Image::ExportTGA(File &f) const {
  ImageExportSource source;
  if (!source.lock(*this, IMAGE_B8G8R8A8, ImageTypeNotBlocks) || source->size().x > TgaMaxSide || source->size().y > TgaMaxSide) return false;
  const Int width = source->size().x, height = source->size().y, bytes = BgrBytesPerPixel(type());
  Byte h[TgaHeaderBytes] = {};
  h[2] = bytes == 1 ? 3 : 2;
  PutLE16(h + 12, UInt(width));
  PutLE16(h + 14, UInt(height));
  h[16] = Byte(8 * bytes);
  h[17] = TgaTopDown;
  f.put(h, TgaHeaderBytes);
  Memt<Byte> row;
  row.setNum(width * bytes);
  for (Int y = 0; y < height && f.ok(); y++) {
    BgrRow(*source, y, bytes, row.data());
    f.put(row.data(), width * bytes);
  }
  return f.ok();
}

Bool Image::ExportTGA(const Str &name) const {
  return SaveFile(name, [&](File &f) { return ExportTGA(f); });
}

Bool Image::ImportTGA(File &f, Int type, Int mode, Int mip_maps) {
  if (ReadTga(*this, f, type, mode, mip_maps)) return true;
  del();
  return false;
}

Bool Image::ImportTGA(File &f) { return ImportTGA(f, -1, -1, -1); }

Bool Image::ImportTGA(const Str &name, Int type, Int mode, Int mip_maps) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportTGA(f, type, mode, mip_maps); });
}

Bool Image::ImportTGA(const Str &name) { return ImportTGA(name, -1, -1, -1); }
}  // namespace XN
