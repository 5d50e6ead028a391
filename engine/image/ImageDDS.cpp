// DirectDraw Surface files, read only: a single 2-D picture, uncompressed (the mask layouts
// below), 16- and 32-bit float (the Direct3D 9 format numbers as FourCC) or block-compressed
// (DXT1 to DXT5). Only the top level is read; the other levels are rebuilt. A file whose
// format the caller also asks for lands directly in an Image of that format and mode, so a
// compressed file becomes a compressed texture without a round trip through colours.
#include <algorithm>

#include "file/File.h"
#include "image/ByteOrder.h"
#include "image/FourCC.h"
#include "image/Image.h"
#include "image/ImageFileLimits.h"
#include "image/ImageFilePath.h"

namespace XN {
namespace {
constexpr UInt DDSMagic = FourCC('D', 'D', 'S', ' ');
constexpr Int DDSHeaderBytes = 124, DDSPixelFormatBytes = 32;
constexpr UInt DDSHeaderSizeOld = 24;                                   // a size some writers store
constexpr UInt DDSFlagFourCC = 0x4, DDSFlagLuminance = 0x20000;          // pixel-format flags
constexpr UInt DDSCaps2Cube = 0x200, DDSCaps2Volume = 0x200000;          // refused
// The float formats, as FourCC: Direct3D 9's R16F, G16R16F, A16B16G16R16F, R32F, G32R32F and
// A32B32G32R32F.
constexpr UInt DDSFourCCR16F = 111, DDSFourCCG16R16F = 112, DDSFourCCA16B16G16R16F = 113;
constexpr UInt DDSFourCCR32F = 114, DDSFourCCG32R32F = 115, DDSFourCCA32B32G32R32F = 116;

// The bit masks of the uncompressed layouts.
constexpr UInt DDSByte0 = 0xFF, DDSByte1 = 0xFF00, DDSByte2 = 0xFF0000, DDSByte3 = 0xFF000000, DDSBytes01 = 0xFFFF;
constexpr UInt DDSNibble0 = 0xF, DDSNibble1 = 0xF0, DDSNibble2 = 0xF00, DDSNibble3 = 0xF000;
constexpr UInt DDS555Red = 0x7C00, DDS555Green = 0x3E0, DDS5Blue = 0x1F, DDS1Alpha = 0x8000;
constexpr UInt DDS565Red = 0xF800, DDS565Green = 0x7E0;
constexpr UInt DDS10Red = 0x3FF, DDS10Green = 0xFFC00, DDS10Blue = 0x3FF00000, DDS2Alpha = 0xC0000000;

// One uncompressed layout: the luminance flag it needs, bits per pixel and the four masks.
struct DDSMaskLayout {
  Bool luminance;
  UInt bits, r, g, b, a;
  IMAGE_TYPE type;
};
// Tried in order, the first match winning.
constexpr DDSMaskLayout DDSMaskLayouts[] = {
    {true, 8, DDSByte0, 0, 0, 0, IMAGE_L8},
    {true, 16, DDSByte0, 0, 0, DDSByte1, IMAGE_L8A8},
    {true, 16, DDSBytes01, 0, 0, 0, IMAGE_I16},
    {false, 32, DDSByte2, DDSByte1, DDSByte0, DDSByte3, IMAGE_B8G8R8A8},
    {false, 32, DDSByte0, DDSByte1, DDSByte2, DDSByte3, IMAGE_R8G8B8A8},
    {false, 24, DDSByte0, DDSByte1, DDSByte2, 0, IMAGE_R8G8B8},
    {false, 16, DDSByte0, DDSByte1, 0, 0, IMAGE_R8G8},
    {false, 8, DDSByte0, 0, 0, 0, IMAGE_R8},
    {false, 8, 0, 0, 0, DDSByte0, IMAGE_A8},
    {false, 16, DDSNibble2, DDSNibble1, DDSNibble0, 0, IMAGE_B4G4R4X4},
    {false, 16, DDSNibble2, DDSNibble1, DDSNibble0, DDSNibble3, IMAGE_B4G4R4A4},
    {false, 16, DDS555Red, DDS555Green, DDS5Blue, 0, IMAGE_B5G5R5X1},
    {false, 16, DDS555Red, DDS555Green, DDS5Blue, DDS1Alpha, IMAGE_B5G5R5A1},
    {false, 16, DDS565Red, DDS565Green, DDS5Blue, 0, IMAGE_B5G6R5},
    {false, 24, DDSByte2, DDSByte1, DDSByte0, 0, IMAGE_B8G8R8},
    {false, 32, DDSByte2, DDSByte1, DDSByte0, 0, IMAGE_B8G8R8X8},
    {false, 32, DDSByte0, DDSByte1, DDSByte2, 0, IMAGE_R8G8B8X8},
    {false, 32, DDS10Red, DDS10Green, DDS10Blue, DDS2Alpha, IMAGE_R10G10B10A2},
};

// The pixel format block: its type (IMAGE_NONE when refused), bits per pixel replaced for the
// float formats.
struct DDSPixelFormat {
  UInt flags = 0, four_cc = 0, bits = 0, r = 0, g = 0, b = 0, a = 0;

  IMAGE_TYPE read(const Byte *p) {
    if (GetLE32(p) != DDSPixelFormatBytes) return IMAGE_NONE;
    flags = GetLE32(p + 4), four_cc = flags & DDSFlagFourCC ? GetLE32(p + 8) : 0, bits = GetLE32(p + 12);
    r = GetLE32(p + 16), g = GetLE32(p + 20), b = GetLE32(p + 24), a = GetLE32(p + 28);
    return imageType();
  }

  IMAGE_TYPE imageType() {
    struct Float {
      UInt four_cc, bits;
      IMAGE_TYPE type;
    };
    static constexpr Float floats[] = {{DDSFourCCR16F, 16, IMAGE_F16},  {DDSFourCCG16R16F, 32, IMAGE_F16_2}, {DDSFourCCA16B16G16R16F, 64, IMAGE_F16_4},
                                       {DDSFourCCR32F, 32, IMAGE_F32},  {DDSFourCCG32R32F, 64, IMAGE_F32_2}, {DDSFourCCA32B32G32R32F, 128, IMAGE_F32_4}};
    if (four_cc == FourCC('D', 'X', 'T', '1')) return IMAGE_BC1;
    if (four_cc == FourCC('D', 'X', 'T', '2') || four_cc == FourCC('D', 'X', 'T', '3')) return IMAGE_BC2;
    if (four_cc == FourCC('D', 'X', 'T', '4') || four_cc == FourCC('D', 'X', 'T', '5')) return IMAGE_BC3;
    for (const Float &f : floats)
      if (four_cc == f.four_cc) {
        bits = f.bits;
        return f.type;
      }
    if (four_cc) return IMAGE_NONE;  // "DX10" (the extended header) and every other code
    for (const DDSMaskLayout &l : DDSMaskLayouts)
      if ((!l.luminance || flags & DDSFlagLuminance) && bits == l.bits && r == l.r && g == l.g && b == l.b && a == l.a) return l.type;
    return IMAGE_NONE;
  }
};

// The header after the magic: the picture's size, levels and type (IMAGE_NONE when refused).
struct DDSHeader {
  Int width = 0, height = 0, mip_maps = 0;
  IMAGE_TYPE type = IMAGE_NONE;
  DDSPixelFormat format;

  // Bytes of one stored row of level 0, computed: the stored pitch is not trusted.
  Long rowBytes(Int w) const {
    if (type == IMAGE_BC1) return std::max(1, (w + 3) / 4) * 8LL;
    if (type == IMAGE_BC2 || type == IMAGE_BC3) return std::max(1, (w + 3) / 4) * 16LL;
    return (Long(format.bits) * w + 7) / 8;
  }
  // Stored rows of a level: block rows for the block formats.
  Int rows(Int h) const { return ImageTypeRow(type).compressed ? std::max(1, (h + 3) / 4) : h; }
  // Bytes of the levels the header promises, in 64 bits.
  Long chainBytes() const {
    Long total = 0;
    for (Int l = 0; l < std::max(1, mip_maps); l++) total += rowBytes(std::max(1, width >> l)) * rows(std::max(1, height >> l));
    return total;
  }

  IMAGE_TYPE read(File &f) {
    Byte h[DDSHeaderBytes];
    if (!f.getRaw(h, DDSHeaderBytes)) return IMAGE_NONE;
    const UInt size = GetLE32(h), rows = GetLE32(h + 8), columns = GetLE32(h + 12), levels = GetLE32(h + 24);
    type = format.read(h + 72);
    if ((size != UInt(DDSHeaderBytes) && size != DDSHeaderSizeOld) || GetLE32(h + 108) & (DDSCaps2Cube | DDSCaps2Volume)) type = IMAGE_NONE;
    if (rows < 1 || columns < 1 || rows > UInt(ImageFileMaxSide) || columns > UInt(ImageFileMaxSide)) type = IMAGE_NONE;
    height = Int(std::min(rows, UInt(ImageFileMaxSide))), width = Int(std::min(columns, UInt(ImageFileMaxSide)));
    mip_maps = Int(std::min(levels, 32u));
    if (mip_maps > TotalMipMaps(width, height, 1, IMAGE_R8G8B8A8) || chainBytes() > f.left()) type = IMAGE_NONE;
    return type;
  }
};

Bool ReadDds(Image &image, File &f, Int type, Int mode, Int mip_maps) {
  DDSHeader h;
  if (f.getUInt() != DDSMagic || !f.ok() || !h.read(f)) return false;
  // What the caller gets: a type of the hardware-only range as R8G8B8A8; block formats as 2-D
  // textures and others in software unless a mode is asked; the full chain for a texture
  // from a file that has levels.
  Int wanted = type > 0 ? type : h.type;
  if (wanted >= 31) wanted = IMAGE_R8G8B8A8;
  if (mode != IMAGE_MODE_TEXTURE && mode != IMAGE_MODE_MEMORY) mode = ImageTypeRow(wanted).compressed ? IMAGE_MODE_TEXTURE : IMAGE_MODE_MEMORY;
  if (mip_maps < 0) mip_maps = h.mip_maps > 1 && mode == IMAGE_MODE_TEXTURE ? 0 : 1;

  // Straight into the Image asked for when the file holds its format and the device takes it,
  // else into a software Image of the file's format that is converted afterwards.
  const Bool direct = wanted == h.type && image.createTry(h.width, h.height, 1, h.type, mode, mip_maps) && image.hwType() == h.type;
  if (!direct && !image.createTry(h.width, h.height, 1, h.type, IMAGE_MODE_MEMORY, 1, false)) return false;
  if (!image.lock(LOCK_WRITE)) return false;
  const Long pitch = image.pitch(), file_row = h.rowBytes(h.width);
  const Int rows = ImageRowsOfMip(h.width, h.height, 0, image.hwType());
  if (file_row < pitch) {
    image.unlock();
    return false;
  }
  for (Int y = 0; y < rows; y++) {
    f.get(image.data() + y * pitch, Int(pitch));
    f.pos(f.pos() + file_row - pitch);
  }
  image.unlock();
  if (!f.ok()) return false;
  if (image.type() == wanted && image.mode() == mode) {
    image.updateMipMaps(FILTER_DEFAULT, true);
    return true;
  }
  return image.copyTry(image, -1, -1, -1, wanted, mode, mip_maps, FILTER_DEFAULT, true);
}
}  // namespace

Bool Image::ImportDDS(File &f, Int type, Int mode, Int mip_maps) {
  if (ReadDds(*this, f, type, mode, mip_maps)) return true;
  del();
  return false;
}

Bool Image::ImportDDS(const Str &name, Int type, Int mode, Int mip_maps) {
  return ReadImageFile(*this, name, [&](File &f) { return ImportDDS(f, type, mode, mip_maps); });
}

Bool Image::ImportDDS(const Str &name) { return ImportDDS(name, -1, -1, -1); }
Bool Image::ImportDDS(File &f) { return ImportDDS(f, -1, -1, -1); }
Bool Image::ExportDDS(const Str &) const { return false; }
}  // namespace XN
