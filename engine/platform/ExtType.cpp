/*
 * Maps an extension to its kind by a linear search through a constant table; nothing is stored
 * between calls.
 */
#include "platform/ExtType.h"

#include "string/TextCompare.h"

namespace XN {
namespace {
struct KindList {
  EXT_TYPE kind;
  // A list may fill all 16 places, as the text one does, and then has no null; the search is
  // bounded by the array as well.
  CChar8 *extensions[16];  // up to the first null
};
// Searched in this order; the first match decides.
constexpr KindList Kinds[] = {
    {EXT_TEXT, {"txt", "xml", "htm", "html", "php", "cpp", "c", "h", "java", "cs", "m", "mm", "cxx", "cc", "es", "mk"}},
    {EXT_IMAGE,
     {"bmp", "jpg", "jpeg", "png", "tga", "tif", "tiff", "dds", "psd", "gfx", "gif", "ico", "cur", "icns", "webp"}},
    {EXT_SOUND, {"mp3", "ogg", "wma", "wav", "m4a", "flac", "opus", "sfx"}},
    {EXT_MATERIAL, {"mtrl"}},
    {EXT_MESH, {"mshb", "mesh", "mshg", "3ds", "ase", "obj", "ms3d", "b3d", "dae", "fbx", "psk", "psa", "bvh"}},
    {EXT_PHYS, {"phsp", "phys", "phsg"}},
    {EXT_VIDEO,
     {"avi", "mpg", "mpeg", "mp4", "m4v", "mkv", "wmv", "rmvb", "divx", "ogm", "ogv", "theora", "webm", "vob", "flv"}},
};
}  // namespace

EXT_TYPE ExtType(const Str &extension) {
  // Answered early, as no list holds an empty extension.
  if (!extension.length()) return EXT_NONE;
  for (const KindList &list : Kinds)
    for (CChar8 *known : list.extensions) {
      if (!known) break;
      // Compare gives 0 for equal texts.
      if (!Compare(extension, known)) return list.kind;
    }
  return EXT_NONE;
}
}  // namespace XN
