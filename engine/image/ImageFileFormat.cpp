// The engine image file's header forms, type numbering of older versions and row rules.
#include "image/ImageFileFormat.h"

#include <algorithm>

#include "file/File.h"
#include "image/ImageFileLimits.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

namespace XN {
namespace {
// Versions 0 to 2: the stored byte, the current type.
constexpr Byte ImageTypeMapV2[27] = {0, 1, 1, 3, 0, 0, 0, 6, 6, 7, 13, 0, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
}  // namespace

Bool ImageHeaderInRange(const ImageHeader &h) {
  // An empty picture must have no levels and a valid mode; its type is not checked.
  if (!h.width && !h.height && !h.depth) return !h.mipMaps && h.mode >= 0 && h.mode <= IMAGE_MODE_MEMORY;
  if (h.width < 1 || h.height < 1 || h.depth < 1 || h.width > ImageFileMaxSide || h.height > ImageFileMaxSide || h.depth > ImageFileMaxSide) return false;
  if (h.mode < 0 || h.mode > IMAGE_MODE_MEMORY) return false;
  // The bounds are tested first, so ImageTypeRow is asked only about types between IMAGE_NONE and
  // IMAGE_ALL_TYPES.
  if (h.type <= IMAGE_NONE || h.type >= IMAGE_ALL_TYPES || !ImageTypeRow(h.type).name) return false;
  return h.mipMaps >= 1 && h.mipMaps <= TotalMipMaps(h.width, h.height, h.depth, h.type);
}

// Version 3 lacks the current type 9, so stored 8 stays 8, while 9 becomes 10 and 25 becomes 26.
// Version 4 bytes pass unchanged, which leaves ImageHeaderInRange to refuse bad ones.
Int ImageFileType(Int version, Int stored) {
  if (version >= 4) return stored;
  if (version == 3) return stored <= 8 ? stored : stored <= 25 ? stored + 1 : 0;
  return stored >= 0 && stored < Int(sizeof(ImageTypeMapV2)) ? ImageTypeMapV2[stored] : 0;
}

Bool ReadImageFileHeader(File &f, ImageFileHeader &out) {
  out = {};
  UInt version = f.getVarUInt();
  if (!f.ok() || version > ImageFileVersion) return false;
  ImageHeader &h = out.header;
  Byte type = 0, mode = 0, mips = 0;
  if (version >= 3) {
    h.width = f.getInt();
    h.height = f.getInt();
    h.depth = f.getInt();
    type = f.getByte();
    mode = f.getByte();
    mips = f.getByte();
  } else {
    f.getByte();
    h.width = f.getInt();
    h.height = f.getInt();
    h.depth = version ? f.getInt() : 1;
    f.getByte();
    type = f.getByte();
    if (version) {
      mode = f.getByte();
      mips = f.getByte();
    } else {
      mips = f.getByte();
      mode = f.getByte();
      if (mode == 1) mode = IMAGE_MODE_MEMORY;
    }
    // ImageFileLevelBytes multiplies depth by faces, so a depth left at 6 would count 36 slices at
    // the largest level instead of 6.
    if (mode == IMAGE_MODE_CUBE && h.depth == 6) h.depth = 1;
  }
  out.version = Int(version);
  h.type = ImageFileType(out.version, type);
  h.mode = mode;
  h.mipMaps = mips;
  // One check covers all the reads above. Clearing out means a caller that copies the header after
  // a failure gets zeros.
  if (!f.ok() || !ImageHeaderInRange(h)) {
    out = {};
    return false;
  }
  return true;
}

Long ImageFileRowBytes(const ImageHeader &h, Int version, Int l) {
  if (version >= 2) return ImagePitch(h.width, h.height, l, h.type);
  const ImageTypeInfo &row = ImageTypeRow(h.type);
  Long w = std::max(1, h.width >> l);
  // A block level 2 wide at 4 bits per pixel takes 4 * max(16, 8) / 8 = 8 bytes; the minimum of 16
  // keeps one whole block.
  return row.compressed ? row.bitPP * std::max<Long>(16, 4 * w) / 8 : row.bitPP * w / 8;
}

Int ImageFileRows(const ImageHeader &h, Int version, Int l) {
  if (version >= 2) return ImageRowsOfMip(h.width, h.height, l, h.type);
  Int rows = std::max(1, h.height >> l);
  // Rounds up to whole blocks: 10 rows give 13 / 4 = 3 block rows.
  return ImageTypeRow(h.type).compressed ? (rows + 3) / 4 : rows;
}

Long ImageFileLevelBytes(const ImageHeader &h, Int version, Int l) {
  // The row length is a Long and comes first, which keeps the whole product in 64 bits; 16384 x
  // 16384 pixels of 4 bytes at depth 2 already reach 2^31.
  return ImageFileRowBytes(h, version, l) * ImageFileRows(h, version, l) * std::max(1, h.depth >> l) * ImageModeFaces(h.mode);
}

Long ImageFileBodyBytes(const ImageHeader &h, Int version) {
  Long bytes = 0;
  for (Int l = 0; l < h.mipMaps; l++) bytes += ImageFileLevelBytes(h, version, l);
  return bytes;
}
}  // namespace XN
