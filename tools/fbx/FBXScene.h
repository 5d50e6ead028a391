#pragma once
// The FBX plugin's work: one FBX file read by the asset import library and turned into the block
// the engine's FBX bridge reads (engine/import/ImportFBX.h).
#include "string/Str.h"

namespace XN {
class File;

// The block for the file name (engine text) with the outputs of flags built (1 mesh, 2 skeleton,
// 4 animations, 8 materials, 16 part-material indexes; the sections of the others are written
// empty); false when the library cannot read the file or the scene does not fit the engine's
// forms (more than 254 bones). block is a memory file opened for writing.
Bool FBXSceneBlock(const Str &name, UInt flags, File &block);
}  // namespace XN
