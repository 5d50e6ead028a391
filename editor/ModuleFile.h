#pragma once
// The editor's ".modules" file: the module graph as the noise library writes it (NoiseWriter.h),
// then the colour gradient and the height gradient (GradientList.h) and the plane scale (f32),
// the form the tutorial's reader takes too.
//
// WriteModuleFile names every module after its map entry (the writer saves links by those
// names) and writes the whole file; it refuses an empty map or an entry without a module before
// writing anything. ReadModuleFile takes a file only whole: the graph is walked first
// (NoiseReader::check, so a wrong version, an unknown type id or a record cut short never reach
// the reader, which would stop the program), a gradient point whose version is not 0 or a list
// or scale cut short rejects the file, and the caller's own work is not touched by either: it
// reads into contents, which the caller moves over its state only on success.
//
// Plain functions over the caller's File; one thread.
#include "NoiseGradientRender.h"
#include "NoiseModuleMap.h"
#include "memory/Memb.h"
#include "string/Str.h"

namespace XN {
class File;
}

namespace Editor {
struct ModuleFileContents {
  noise::ModuleMap modules;
  XN::Memb<noise::Gradient> color{32}, height{32};
  XN::Flt scale = 0;
};

// False (nothing written) for an empty map or an entry without a module; else the File's ok
// flag after the last byte.
XN::Bool WriteModuleFile(XN::File &f, noise::ModuleMap &modules, const XN::Memb<noise::Gradient> &color, const XN::Memb<noise::Gradient> &height,
                         XN::Flt scale);
// Reads the file from f's position into contents (empty when called); false with the reason in
// message, contents then partly filled and to be dropped.
XN::Bool ReadModuleFile(XN::File &f, ModuleFileContents &contents, XN::Str &message);
}  // namespace Editor
