// The compression methods' names, level ranges and working memory, and the file types not
// worth compressing.
#include "file/Compress.h"
#include "math/Vec2.h"
#include "string/Str.h"
#include "string/TextCompare.h"

namespace XN {
// Level range and memory need of one compression method; a range of 0 to 0 means the method has no
// levels to choose from.
struct MethodRow {
  CChar8 *name;
  Int min_level, max_level;
  UInt memory;  // bytes at every level (LZMA: computed)
};
// Indexed directly by method number, so the rows must stand in the order of the COMPRESS_ values.
// The assert below catches a missing row but not two rows swapped.
static constexpr MethodRow MethodRows[] = {
    {"None", 0, 0, 0},        {"Zlib", 1, 9, 262144},   {"LZMA", 0, 9, 0},     {"Snappy", 0, 0, 98304},
    {"RLE", 0, 0, 0},         {"LZ4 HC", 1, 16, 16384}, {"LZ4", 0, 0, 16384}, {"LZHAM", 0, 5, 1028653056},
};
static_assert(Elms(MethodRows) == COMPRESS_NUM);

CChar8 *CompressionName(UInt method) { return method < COMPRESS_NUM ? MethodRows[method].name : nullptr; }

VecI2 CompressionLevels(UInt method) {
  if (method >= COMPRESS_NUM) return VecI2(0, 0);
  return VecI2(MethodRows[method].min_level, MethodRows[method].max_level);
}

UInt CompressionMemUsage(UInt method, Int level) {
  if (method >= COMPRESS_NUM) return 0;
  if (method != COMPRESS_LZMA) return MethodRows[method].memory;
  level = level < 0 ? 0 : level > 9 ? 9 : level;
  // Levels 0 to 5 give 16 KiB to 16 MiB, four times more at each step; level 6 gives 32 MiB and 7
  // to 9 give 64 MiB.
  UInt dictionary = level <= 5 ? 1u << (2 * level + 14) : level == 6 ? 1u << 25 : 1u << 26;
  // At level 0 this is 16384 * 11.5 = 188416, plus the fixed part: 6496256 bytes.
  return UInt(Flt(dictionary) * 11.5f + 0.5f) + 6307840;
}

Bool ShouldCompressFileType(const Str &extension) {
  static CChar8 *const compressed[] = {
      "jpg", "jpeg", "png",  "webp",   "mp3",  "wma", "ogg", "flac", "m4a", "opus", "avi", "mpg",
      "mpeg", "mp4", "m4v",  "mkv",    "wmv",  "rmvb", "divx", "ogm", "ogv", "theora", "webm", "vob",
      "flv", "zip",  "rar",  "7z",     "tar",  "gz",  "bz2",  "tgz",  "tbz", "xz",
  };
  // The entries carry no dot, so the extension must come without one.
  for (CChar8 *type : compressed)
    if (!Compare(static_cast<CChar *>(extension), type)) return false;
  return true;
}
}  // namespace XN
