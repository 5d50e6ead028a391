#pragma once
// The data folder: a relative name that the disk does not have is looked for again under it
// (File::readStd). Empty, which switches that second look-up off, until it is set.
#include "string/Str.h"

namespace XN {
const Str &DataPath();
// Sets the data folder; a folder that does not end in '/' or '\' gets a '\'. An empty path
// switches the look-up off.
void DataPathSet(const Str &path);
}  // namespace XN
