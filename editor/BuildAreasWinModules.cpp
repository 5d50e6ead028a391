// The main window's module files: "Save" and "Load" through the file dialog on "Data/Modules/"
// (in save mode for "Save", which asks before overwriting a file), the file written through a
// sibling renamed over it, and read whole before it replaces the window's modules, gradients and
// scale.
#include "BuildAreasWin.h"
#include "ModuleFile.h"
#include "StepLines.h"
#include "application/SystemMessageBox.h"
#include "file/File.h"
#include "file/FileReplace.h"
#include "string/PathFolders.h"

using namespace XN;

namespace Editor {
namespace {
void ModuleFileMessage(const Str &title, const Str &text) { SystemMessageBox(title, text, true); }
}  // namespace

// The dialog in the button's own mode: a save over an existing file asks before overwriting it.
void BuildAreasWin::openModuleDialog(WindowIO::Callback chosen, Bool saving) {
  file_dialog.create(u"modules", u"Data/Modules/", Str(), nullptr, nullptr, nullptr);
  file_dialog.io(chosen, chosen, this);  // the dialog is on the current desktop since its creation
  if (saving)
    file_dialog.save();
  else
    file_dialog.load();
}

void BuildAreasWin::saveModules() { openModuleDialog(SaveModulesTo, true); }
void BuildAreasWin::loadModules() { openModuleDialog(LoadModulesFrom, false); }
void BuildAreasWin::SaveModules(Ptr win) { static_cast<BuildAreasWin *>(win)->saveModules(); }
void BuildAreasWin::LoadModules(Ptr win) { static_cast<BuildAreasWin *>(win)->loadModules(); }
void BuildAreasWin::SaveModulesTo(const Str &name, Ptr win) { static_cast<BuildAreasWin *>(win)->saveModulesTo(name); }
void BuildAreasWin::LoadModulesFrom(const Str &name, Ptr win) { static_cast<BuildAreasWin *>(win)->loadModulesFrom(name); }

Bool BuildAreasWin::saveModulesTo(const Str &name) {
  if (!modules.elms()) {
    ModuleFileMessage(u"Nothing to save", Str(u"There are no modules to save: \"") + name + u"\" was not written.");
    return false;
  }
  const Bool saved = SaveFile(name, [&](File &f) { return WriteModuleFile(f, modules, color_gradient, height_gradient, scale); });
  if (saved) StepDone("saved", UnixPath(name));
  else ModuleFileMessage(u"Save failed", Str(u"Can't save \"") + name + u"\": the file could not be written whole; an earlier file of that name is kept.");
  return saved;
}

Bool BuildAreasWin::loadModulesFrom(const Str &name) {
  ModuleFileContents read;
  Str reason;
  File f;
  if (!f.read(name))
    reason = u"The file can't be opened";
  else if (!ReadModuleFile(f, read, reason) && !reason.length())
    reason = u"The file is damaged";
  else
    for (Int i = 0; i < read.modules.elms() && !reason.length(); i++)
      if (!ModuleNameAllowed(read.modules[i]->name)) reason = Str(u"It holds a module named \"") + read.modules[i]->name + u"\", the name that stands for no module";
  if (reason.length()) {
    ModuleFileMessage(u"Load failed", Str(u"Can't load \"") + name + u"\": " + reason + u". The modules, gradients and scale are kept as they were.");
    return false;
  }
  // The whole file was read: it replaces the window's work.
  selected = nullptr;
  edited = nullptr;
  modules.deleteModules();
  for (Int i = 0; i < read.modules.elms(); i++) {
    noise::ModuleOverload &entry = *read.modules[i];
    *modules.get(entry.name) = entry;
    entry.module = nullptr;  // now the window's
  }
  color_gradient = read.color;
  height_gradient = read.height;
  scale = read.scale;
  for (Int i = 0; i < properties.elms(); i++) properties[i].toGui(this);
  listModules();
  color_list.setData(color_gradient);
  height_list.setData(height_gradient);
  for (Image *preview : {&height_preview, &color_preview}) preview->del();
  for (GuiImage *view : {&height_small, &height_large, &color_small, &color_large}) view->set(ImagePtr());
  StepDone("loaded", UnixPath(name));
  return true;
}
}  // namespace Editor
