#pragma once
// The table Import dispatches through: one row per extension, in the order they are matched
// (without regard to case, against the text after the last '.' of the file name's last
// component). A row without a reader answers false; each format's reader is entered in its
// row as it is written. Tests put recording readers into rows and put the real ones back; the
// table must not change while an import runs.
#include "import/ImportOutputs.h"

namespace XN {

// What one reader is asked for. Outputs were emptied by Import; a reader fills the ones its
// format has and decides itself which missing outputs it cannot do without.
struct ImportRequest {
  const Str &name;
  Mesh *mesh;
  Skeleton *skeleton;
  // For the formats that hold at most one animation (rows with animationSlot): one element
  // appended to animations before the reader runs, null when animations are not wanted. A slot
  // the reader leaves without keys and events is removed again (the list is cleared).
  ImportAnimation *animation;
  Memp<ImportAnimation> animations;
  Memp<ImportMaterial> materials;
  Memp<Int> part_materials;
};
using ImportReader = Bool (*)(const ImportRequest &request);

struct ImportRow {
  CChar8 *extension;
  ImportReader reader;  // null while the format has no reader
  Bool animationSlot;
};

// The row of an extension (compared without regard to case), null when there is none.
ImportRow *ImportRowFind(const Str &extension);

// Readers of the engine's own files (import/ImportEngineFiles.cpp).
Bool ImportEngineMesh(const ImportRequest &request);       // "MESH" and the other mesh files
Bool ImportEngineSkeleton(const ImportRequest &request);   // "SKEL"
Bool ImportEngineAnimation(const ImportRequest &request);  // "ANIM": one animation named as the file
Bool ImportEngineMaterial(const ImportRequest &request);   // "MTRL": one material named as the file
}  // namespace XN
