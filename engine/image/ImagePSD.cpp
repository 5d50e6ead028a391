// Photoshop documents: the merged picture that follows the layers, raw or PackBits coded, in
// grey, duotone, RGB, CMYK or Lab at 8, 16 or 32 bits a sample; the layers themselves are not
// read. Every size is checked in 64 bits against the bytes the File holds before anything is
// allocated.
#include <algorithm>
#include <cstring>
#include <vector>

#include "file/File.h"
#include "image/Image.h"
#include "image/ImageFileLimits.h"
#include "image/ImageFilePath.h"
#include "image/PSDColor.h"
#include "math/Saturate.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
enum PSD_MODE : Int { PSD_GREY = 1, PSD_RGB = 3, PSD_CMYK = 4, PSD_DUOTONE = 8, PSD_LAB = 9 };
constexpr Int PSDMaxChannels = 56;

// Reads count (2 or 4) big-endian bytes; zero past the end, which clears the File's ok state.
UInt GetBigEndian(File &f, Int count) {
  Byte b[4] = {};
  f.get(b, count);
  return ReadBigEndian(b, count);
}

// Moves past a section of a 4-byte length and that many bytes; false when the File lacks them.
Bool SkipSection(File &f) {
  const Long length = GetBigEndian(f, 4);
  return f.ok() && length <= f.left() && f.pos(f.pos() + length);
}

// The document as far as the reader needs it: the header, and whether the first extra channel
// is the merged picture's transparency (a negative layer count says so).
struct PSDHeader {
  Int channels = 0, height = 0, width = 0, depth = 0, mode = 0;
  Bool merged_alpha = false;

  // The 26-byte header: false for anything but version 1 with zero reserved bytes, sides of
  // 1 to ImageFileMaxSide, 1 to 56 channels (enough for the mode), depths 8, 16 and 32 and the
  // modes grey, duotone, RGB, CMYK and Lab.
  Bool read(File &f) {
    Byte h[26];
    if (!f.getRaw(h, 26) || std::memcmp(h, "8BPS", 4) || ReadBigEndian(h + 4, 2) != 1) return false;
    for (Int i = 6; i < 12; i++)
      if (h[i]) return false;
    channels = Int(ReadBigEndian(h + 12, 2));
    const UInt rows = ReadBigEndian(h + 14, 4), columns = ReadBigEndian(h + 18, 4);
    depth = Int(ReadBigEndian(h + 22, 2)), mode = Int(ReadBigEndian(h + 24, 2));
    if (rows < 1 || columns < 1 || rows > UInt(ImageFileMaxSide) || columns > UInt(ImageFileMaxSide)) return false;
    height = Int(rows), width = Int(columns);
    if (depth != 8 && depth != 16 && depth != 32) return false;
    const Int least = mode == PSD_GREY || mode == PSD_DUOTONE ? 1 : mode == PSD_RGB || mode == PSD_LAB ? 3 : mode == PSD_CMYK ? 4 : 0;
    return least && channels >= least && channels <= PSDMaxChannels;
  }

  // The layer and mask section: only its layer count is looked at.
  Bool readLayers(File &f) {
    const Long length = GetBigEndian(f, 4), start = f.pos();
    if (!f.ok() || length > f.left()) return false;
    if (length >= 6 && GetBigEndian(f, 4) != 0) merged_alpha = Short(GetBigEndian(f, 2)) < 0;
    return f.pos(start + length);
  }

  Int sampleBytes() const { return depth / 8; }
  // The channels the picture is made of: one for grey, at most four for the others.
  Int usedChannels() const { return mode == PSD_GREY || mode == PSD_DUOTONE ? 1 : std::min(channels, 4); }
  Int imageType() const {
    switch (mode) {
      case PSD_RGB: return channels < 4 ? IMAGE_R8G8B8 : IMAGE_R8G8B8A8;
      case PSD_CMYK: return IMAGE_R8G8B8;
      case PSD_LAB: return channels == 4 ? IMAGE_R8G8B8A8 : IMAGE_R8G8B8;
      default: return depth == 8 ? IMAGE_L8 : depth == 16 ? IMAGE_I16 : IMAGE_I32;
    }
  }
};

// Reads n bytes in pieces a File call takes.
Bool GetLong(File &f, Byte *data, Long n) {
  for (Long done = 0; done < n;) {
    const Int piece = Int(std::min<Long>(n - done, 1 << 30));
    if (!f.getRaw(data + done, piece)) return false;
    done += piece;
  }
  return true;
}

// Decodes PackBits (a header n below 128: n + 1 literal bytes; above 128: the next byte
// 257 - n times; 128: nothing) from src into exactly out_size bytes at out, a packet running
// past the end cut there; false when src ends first.
Bool UnpackBits(const Byte *src, Long src_size, Byte *out, Long out_size) {
  Long i = 0, o = 0;
  while (o < out_size && i < src_size) {
    const Int n = src[i++];
    if (n < 128) {
      const Long count = std::min({Long(n) + 1, out_size - o, src_size - i});
      std::memcpy(out + o, src + i, size_t(count));
      i += count, o += count;
    } else if (n > 128 && i < src_size) {
      const Long count = std::min(Long(257 - n), out_size - o);
      std::memset(out + o, src[i++], size_t(count));
      o += count;
    }
  }
  return o == out_size;
}

// The used channels' planes, each width x height samples of sampleBytes big-endian bytes in
// row order, from raw or PackBits image data (every channel's byte rows coded on their own);
// false for another compression or data the File does not hold.
Bool ReadPlanes(const PSDHeader &h, File &f, std::vector<Byte> &planes) {
  const Long plane = Long(h.width) * h.height * h.sampleBytes();
  const Int used = h.usedChannels();
  const UInt compression = GetBigEndian(f, 2);
  if (!f.ok() || compression > 1) return false;
  if (compression == 0) {
    if (plane * h.channels > f.left()) return false;
    planes.resize(size_t(plane * used));
    return GetLong(f, planes.data(), plane * used);
  }
  // The byte count of every row of every channel, then the rows.
  const Long rows = Long(h.channels) * h.height;
  if (rows * 2 > f.left()) return false;
  std::vector<Byte> counts(size_t(rows * 2));
  if (!GetLong(f, counts.data(), rows * 2)) return false;
  std::vector<Long> channel_bytes(size_t(h.channels), 0);
  Long total = 0;
  for (Long r = 0; r < rows; r++) {
    const Long n = ReadBigEndian(&counts[size_t(r * 2)], 2);
    channel_bytes[size_t(r / h.height)] += n;
    total += n;
  }
  if (total > f.left()) return false;
  planes.resize(size_t(plane * used));
  std::vector<Byte> coded;
  for (Int c = 0; c < used; c++) {
    coded.resize(size_t(channel_bytes[size_t(c)]));
    if (!GetLong(f, coded.data(), Long(coded.size())) || !UnpackBits(coded.data(), Long(coded.size()), planes.data() + c * plane, plane))
      return false;
  }
  return true;
}

// The picture made from the planes: grey samples raw (32-bit floats through a 1.75 gamma to
// I32), RGB keeping each sample's high byte (32-bit colour floats through a 2.12 gamma, alpha
// floats linear), CMYK and Lab converted to sRGB.
Bool ConvertPlanes(const PSDHeader &h, const std::vector<Byte> &planes, Image &image) {
  if (!image.createTry(h.width, h.height, 1, h.imageType(), IMAGE_MODE_MEMORY, 1)) return false;
  const Int b = h.sampleBytes(), used = h.usedChannels();
  const Long pixels = Long(h.width) * h.height, plane = pixels * b;
  auto sample = [&](Int c, Long p) { return ReadBigEndian(&planes[size_t(c * plane + p * b)], b); };
  auto fraction = [&](Int c, Long p) { return Flt(Dbl(sample(c, p)) / (Dbl(UInt(-1) >> (32 - h.depth)))); };
  auto asFloat = [&](Int c, Long p) {
    const UInt bits = sample(c, p);
    Flt f;
    std::memcpy(&f, &bits, 4);
    return f;
  };
  for (Int y = 0; y < h.height; y++) {
    Byte *row = image.data() + Long(y) * image.pitch();
    for (Int x = 0; x < h.width; x++) {
      const Long p = Long(y) * h.width + x;
      switch (h.mode) {
        case PSD_RGB: {
          Byte *out = row + x * image.bytePP();
          for (Int c = 0; c < used; c++)
            out[c] = b < 4 ? planes[size_t(c * plane + p * b)] : c < 3 ? PSDGammaByte(asFloat(c, p), 1 / 2.12f) : PSDGammaByte(asFloat(c, p), 1);
          break;
        }
        case PSD_CMYK:
          image.setColor(x, y, PSDCMYKToRGB(1 - fraction(0, p), 1 - fraction(1, p), 1 - fraction(2, p), 1 - fraction(3, p)));
          break;
        case PSD_LAB: {
          Color c = PSDLabToRGB(fraction(0, p) * 100, fraction(1, p) * 256 - 128, fraction(2, p) * 256 - 128);
          if (used == 4) c.a = planes[size_t(3 * plane + p * b)];
          image.setColor(x, y, c);
          break;
        }
        default:
          if (b < 4) {
            image.setPixel(x, y, sample(0, p));
          } else {
            const Flt v = Saturate(Pow(asFloat(0, p), 1 / 1.75f));
            image.setPixel(x, y, v > 0 ? UInt(std::min(Dbl(v) * 4294967296.0, 4294967295.0)) : 0);
          }
      }
    }
  }
  return true;
}

Bool ReadPsd(Image &image, File &f) {
  PSDHeader h;
  std::vector<Byte> planes;
  if (!h.read(f) || !SkipSection(f) || !SkipSection(f) || !h.readLayers(f) || !ReadPlanes(h, f, planes) || !ConvertPlanes(h, planes, image))
    return false;
  if (h.merged_alpha && ImageTypeRow(image.hwType()).a) {
    for (Int y = 0; y < h.height; y++)
      for (Int x = 0; x < h.width; x++) image.setColor(x, y, PSDUnmatteWhite(image.color(x, y)));
    image.transparentToNeighbor();
  }
  return true;
}
}  // namespace

Bool Image::ImportPSD(File &f) {
  if (ReadPsd(*this, f)) return true;
  del();
  return false;
}

Bool Image::ImportPSD(const Str &name) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportPSD(f); });
}
}  // namespace XN
