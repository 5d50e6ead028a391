// The module panel's source links: the source rows and the control row turned into the module's
// saved source names and source slots, with their checks, and the list of candidate sources.
#include "EditorProgram.h"
#include "ModulePanel.h"
#include "application/SystemMessageBox.h"
#include "string/NumberText.h"
#include "string/TextCompare.h"
#include "string/TextEdit.h"
#include "string/TextSearch.h"

using namespace XN;

namespace Editor {
namespace {
Bool SameModuleName(const Str &a, const Str &b) { return Compare(static_cast<CChar *>(a), static_cast<CChar *>(b), false) == 0; }

void LinkMessage(Bool quiet, const Str &title, const Str &text) {
  if (!quiet) SystemMessageBox(title, text, false);
}

// The module of the map named piece, else null (with the loud form's message).
noise::Module *FindSource(const Str &piece, Bool quiet) {
  const noise::ModuleOverload *entry = MainWindow.modules.find(piece);
  if (entry && entry->module) return entry->module;
  LinkMessage(quiet, u"Module not found", piece + u": Input Module not found!");
  return nullptr;
}
}  // namespace

// The source linked into slot, unless it is the module itself or depends on it: such a link
// would close a loop, which the library refuses, leaving the slot as it was.
Bool ModulePanel::linkSlot(noise::Module &module, UInt slot, noise::Module &source, const Str &piece, Bool quiet) const {
  if (&source == self_) {
    LinkMessage(quiet, u"Module id collision", u": Modules have to be unique!");
    return false;
  }
  if (self_ && source.walkTree(self_)) {
    LinkMessage(quiet, u"Module loop", piece + u": uses this module, the link would close a loop!");
    return false;
  }
  return module.setSourceModule(slot, &source);
}

Bool ModulePanel::LinkSources(Memc<Str> pieces, noise::Module &module, ModulePanel &panel, Int required, Bool quiet) {
  module.mSourceNames = pieces;
  if (required != 1 && required != 2) return false;
  if (pieces.elms() != required) {
    LinkMessage(quiet, u"Lacking Modules", Str(u"Need ") + TextInt(Long(required)) + u" Modules");
    return true;
  }
  const Str &own = module.mName;
  if (required == 1) {
    if (SameModuleName(pieces[0], own)) return true;
    noise::Module *source = FindSource(pieces[0], quiet);
    return !source || !panel.linkSlot(module, 0, *source, pieces[0], quiet);
  }
  // A first name that is no module is told as such (the default "FILL THIS,FILL THIS" too)
  // before two equal names are.
  noise::Module *first = FindSource(pieces[0], quiet);
  if (!first) return true;
  if (SameModuleName(pieces[0], pieces[1]) || SameModuleName(pieces[0], own) || (quiet && SameModuleName(pieces[1], own))) {
    LinkMessage(quiet, u"Module id collision", u": Modules have to be unique!");
    return true;
  }
  if (!panel.linkSlot(module, 0, *first, pieces[0], quiet)) return true;
  noise::Module *second = FindSource(pieces[1], quiet);
  return !second || !panel.linkSlot(module, 1, *second, pieces[1], quiet);
}

Bool ModulePanel::linkControl(const Property &row, noise::Module &module, Bool quiet) {
  const Str text = row.asText();
  const noise::ModuleOverload *entry = MainWindow.modules.find(text);
  if (!entry || !entry->module) {
    LinkMessage(quiet, u"Module not found", text + u": Control Module not found!");
    return false;
  }
  if (auto *selector = dynamic_cast<noise::TripleSourceModuleBase *>(&module)) selector->mControlModuleName = text;
  return linkSlot(module, 2, *entry->module, text, quiet);
}

void ModulePanel::RefreshCandidates(Ptr user) {
  ModulePanel &panel = *static_cast<ModulePanel *>(user);
  Memc<Str> pieces;
  for (Int i = 0; i < panel.rows.elms(); i++) {
    const Property &row = panel.rows[i];
    if (Contains(static_cast<CChar *>(row.name.text), u"module") || Contains(static_cast<CChar *>(row.name.text), u"Control"))
      for (const Str &piece : Split(row.asText(), u',')) pieces.add(piece);
  }
  const auto named = [&](const Str &name) {
    for (const Str &piece : pieces)
      if (SameModuleName(piece, name)) return true;
    return false;
  };
  panel.candidates.clear();
  const noise::ModuleMap &modules = MainWindow.modules;
  for (Int i = 0; i < modules.elms(); i++) {
    const noise::ModuleOverload &entry = *modules[i];
    if (SameModuleName(entry.name, panel.name.text) || named(entry.name)) continue;
    Bool uses_named = false;
    for (UInt slot = 0; entry.module && slot < entry.module->getSourceCount(); slot++)
      if (const noise::Module *source = entry.module->getSourceModule(slot)) uses_named |= named(source->mName);
    if (uses_named) continue;
    noise::ModuleOverload &candidate = panel.candidates.New();
    candidate.name = entry.name;
    candidate.typeName = entry.typeName;
  }
  panel.candidate_list.setData(panel.candidates);
}
}  // namespace Editor
