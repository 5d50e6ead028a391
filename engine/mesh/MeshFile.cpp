/*
 * Builds a mesh file completely in memory and hands it to the safe replace only once the writer,
 * the memory file and the rewind to its start have all succeeded.
 */
#include "mesh/MeshFile.h"

#include <bit>
#include <cmath>

#include "services/ErrorExit.h"
#include "services/Language.h"
#include "file/File.h"
#include "file/FileCopy.h"
#include "geometry/Box.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "mesh/MeshRender.h"
#include "platform/PathSplit.h"

namespace XN {
// Raw arrays and records go to files exactly as held in memory.
static_assert(std::endian::native == std::endian::little);
// A changed size would shift every later byte of a stored file, so it stops the build.
static_assert(sizeof(Vec) == 12 && sizeof(Vec2) == 8 && sizeof(VecB4) == 4 && sizeof(Color) == 4);
static_assert(sizeof(Box) == 24 && sizeof(BoneSplit) == 268);

Bool SaveMeshFile(const Str &name, Bool (*write)(File &f, CPtr object, CChar *path), CPtr object) {
  File data;
  Str folder = PathParent(name);
  if (!data.writeMem() || !write(data, object, folder) || !data.ok() || !data.pos(0)) return false;
  return SafeOverwrite(data, name, nullptr, nullptr, u"@new", nullptr);
}

// For example 0.5 gives 127.5, rounded to 128, so the pair is (128, 127). The range test precedes
// the integer cast, which is undefined for values out of range; NaN fails it too and gives 0.
VecB4 PackedWeightFromFlt(Flt w) {
  Flt r = w * 255;
  Byte b = r > -2147483648.0f && r < 2147483648.0f ? Byte(Long(std::round(r)) & 0xFF) : 0;
  return VecB4(b, Byte(255 - b), 0, 0);
}

void MeshLoadStop(const Str &name) {
  ErrorExit(LanguageText(Str("Can't load mesh \"") + name + "\"", LANG_POLISH, Str(u"Nie można wczytać modelu \"") + name + "\""));
}
}  // namespace XN
