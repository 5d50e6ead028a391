/*
 * Saves and loads the module graph, two gradients and the scale as one run of data. Each part
 * starts where the one before ended, so both functions must handle the parts in the same order.
 */
#include "ModuleFile.h"

#include "GradientList.h"
#include "NoiseReader.h"
#include "NoiseWriter.h"
#include "file/File.h"

using namespace XN;

namespace Editor {
Bool WriteModuleFile(File &f, noise::ModuleMap &modules, const Memb<noise::Gradient> &color, const Memb<noise::Gradient> &height, Flt scale) {
  if (!modules.elms()) return false;
  // All entries are checked before the renaming loop starts, so a refusal leaves the modules' own
  // names unchanged too.
  for (Int i = 0; i < modules.elms(); i++)
    if (!modules[i]->module) return false;
  for (Int i = 0; i < modules.elms(); i++) modules[i]->module->mName = modules[i]->name;
  noise::NoiseWriter(f).write(modules);
  noise::GradientList::save(color, f);
  noise::GradientList::save(height, f);
  f.put(scale);
  return f.ok();
}

Bool ReadModuleFile(File &f, ModuleFileContents &contents, Str &message) {
  if (!noise::NoiseReader::check(f, message)) return false;
  noise::NoiseReader(f, contents.modules);
  if (!noise::GradientList::load(contents.color, f, true) || !noise::GradientList::load(contents.height, f, true)) {
    message = u"A gradient is damaged or cut short";
    return false;
  }
  if (!f.get(contents.scale)) {
    message = u"The scale is missing";
    return false;
  }
  return true;
}
}  // namespace Editor
