// The module panel's window: its opening, the type change, the preview cycle, "Apply", "Cancel"
// and the per-frame seed click.
#include "ModulePanel.h"

#include "EditorProgram.h"
#include "NoiseCreate.h"
#include "StepLines.h"
#include "application/SystemMessageBox.h"
#include "gui/Gui.h"
#include "input/Mouse.h"
#include "math/Random.h"
#include "string/TextCompare.h"

using namespace XN;

namespace Editor {
namespace {
// Texts the GUI shows: the type selector's rows.
CChar8 **PanelTypeNames() { return const_cast<CChar8 **>(noise::TypeNames); }

void PanelMessage(const Str &title, const Str &text) { SystemMessageBox(title, text, false); }
}  // namespace

ModulePanel ModulePanelWin;

ModulePanel::~ModulePanel() {
  dropPreview();
  del();
}

// Type ids start at 1 while the selector's rows start at 0: row 0 gives id 1, and no selection
// gives 0, which stands for no type. Names are therefore looked up at id - 1.
UInt ModulePanel::typeId() const { return type.sel >= 0 && type.sel < noise::ModuleTypes ? UInt(type.sel + 1) : 0; }

// The panel owns both the preview entry and its module. The module goes first because it is
// reached through the entry, and the pointer is reset so that a second call does nothing.
void ModulePanel::dropPreview() {
  if (!preview) return;
  delete preview->module;
  delete preview;
  preview = nullptr;
}

// Puts every slot back to zero, false or empty, so that values read for one module do not carry
// over to the next time the panel is opened.
void ModulePanel::clearSlots() {
  enableDistance = invert = false;
  octaves = seed = quality = roughness = 0;
  edgeFalloff = constant = frequency = lacunarity = persistence = scale = exponent = gain = offset = power = bias = displacement = 0;
  for (Str *text : {&bounds, &vecScale, &translation, &control, &sources, &points}) text->clear();
}

ModulePanel &ModulePanel::nameInput(const Rect &rect, const Str &caption, Bool edit) {
  rows.del();
  Window::create(caption);
  rectSet(rect);
  show();
  editing = edit;
  const Rect c = clientArea();
  const Flt W = c.max.x - c.min.x, H = c.max.y - c.min.y;

  type.create();
  type.setData(PanelTypeNames(), noise::ModuleTypes);
  type.rectSet(Rect(Vec2(0, -0.05f), Vec2(0.25f, 0)));
  type.funcSet(TypeChanged, this);
  type.set(0);
  *this += type;

  name.create();
  name.rectSet(Rect(Vec2(0.25f, -0.05f), Vec2(W, 0)));
  name.funcSet(RefreshCandidates, this);
  name.desc = u"Input module name";
  *this += name;

  apply_button.create(u"Apply");
  // The client area runs from 0 at the top to -H at the bottom, so the buttons sit on its lower
  // edge: with H = 1 they span -1 to -0.95.
  apply_button.rectSet(Rect(Vec2(0, -H), Vec2(0.25f, 0.05f - H)));
  apply_button.funcSet(CreateModule, this);
  *this += apply_button;
  cancel_button.create(u"Cancel");
  cancel_button.rectSet(Rect(Vec2(0.25f, -H), Vec2(0.5f, 0.05f - H)));
  cancel_button.funcSet(Cancel, this);
  *this += cancel_button;

  // The name is the key by which the edited module is looked up in the main window's map, and the
  // type must match that module's class, so neither may change during an edit.
  if (editing) {
    type.disabledSet(true);
    name.disabledSet(true);
  }
  clearSlots();
  dropPreview();
  return *this;
}

// The caller owns the result. A null from CreateModule is passed on, so callers must either test
// for it or make sure a type is chosen first.
noise::Module *ModulePanel::newModule() const {
  noise::Module *module = noise::CreateModule(typeId());
  if (module) module->mName = name.text;
  return module;
}

// Rebuilds everything that depends on the type: old rows and candidates go, both regions are laid
// out again, and rows for the new type are made and, in an edit, filled from the module. A
// negative selection returns before anything is touched.
void ModulePanel::TypeChanged(Ptr user) {
  ModulePanel &panel = *static_cast<ModulePanel *>(user);
  const Int index = panel.type.sel;
  if (index < 0) return;
  panel.candidates.clear();
  panel.rows.del();
  const Rect c = panel.clientArea();
  const Flt W = c.max.x - c.min.x, H = c.max.y - c.min.y;
  panel.rows_region.create();
  // The regions fill the band between the top fields and the previews: with H = 1, from -0.75 to
  // -0.05.
  panel.rows_region.rectSet(Rect(Vec2(0, 0.25f - H), Vec2(W / 2, -0.05f)));
  panel += panel.rows_region;
  panel.candidate_region.create();
  panel.candidate_region.rectSet(Rect(Vec2(W / 2, 0.25f - H), Vec2(W, -0.05f)));
  panel += panel.candidate_region;
  const ListColumn columns[] = {
      ListColumn(&noise::ModuleOverload::name, 0.6f, u"Name"),
      ListColumn(&noise::ModuleOverload::typeName, 0.6f, u"Type"),
  };
  panel.candidate_list.create().setColumns(columns, 2);
  panel.candidate_region += panel.candidate_list;

  panel.createRows(index);
  if (panel.editing) {
    const noise::ModuleOverload *entry = MainWindow.modules.find(panel.name.text);
    if (!entry) PanelMessage(u"Couldn't find module", panel.name.text + u": for some unknown reason");
    else if (entry->module && entry->module->getType() == panel.typeId()) panel.fillRows(*entry->module);
  }
  RefreshCandidates(&panel);
  panel.createPreviewViews();
  // The handlers are attached after the rows have been filled, so filling does not start a Refresh
  // through them for every value. The single call below then builds the preview from the complete
  // set.
  for (Int i = 0; i < panel.rows.elms(); i++) {
    Property &row = panel.rows[i];
    if (row.kind == GO_TEXTLINE) row.line.funcSet(Refresh, &panel);
    if (row.kind == GO_COMBOBOX) row.combo.funcSet(Refresh, &panel);
  }
  Refresh(&panel);
}

void ModulePanel::rowsToSlots() {
  for (Int i = rows.elms() - 1; i >= 0; i--) rows[i].fromGui(this);
}

void ModulePanel::Refresh(Ptr user) {
  ModulePanel &panel = *static_cast<ModulePanel *>(user);
  RefreshCandidates(&panel);
  // A true result implies that preview and its module exist. When a row does not pass, the views
  // are not shown anew.
  if (BuildPreviewModule(panel) && panel.preview->module) panel.showPreviews();
}

// Builds a throwaway entry that never joins the main window's map, with a module set from the rows
// without messages. On false the entry may be left without a module or with one only partly set;
// the next dropPreview frees it.
Bool ModulePanel::BuildPreviewModule(ModulePanel &panel) {
  panel.dropPreview();
  panel.preview = new noise::ModuleOverload;
  panel.preview->name = panel.name.text;
  if (const UInt id = panel.typeId()) panel.preview->typeName = noise::TypeNames[id - 1];
  panel.rowsToSlots();
  noise::Module *module = panel.newModule();
  if (!module) return false;
  panel.preview->module = module;
  // While editing, links are checked against the edited module's place in the graph.
  const noise::ModuleOverload *edited = panel.editing ? MainWindow.modules.find(panel.name.text) : nullptr;
  panel.self_ = edited && edited->module ? edited->module : module;
  return panel.applyRows(*module, true);
}

void ModulePanel::CreateModule(Ptr user) {
  ModulePanel &panel = *static_cast<ModulePanel *>(user);
  noise::ModuleMap &modules = MainWindow.modules;
  const Str &text = panel.name.text;
  if (panel.editing) {
    if (noise::ModuleOverload *entry = modules.find(text)) MakeModule(panel, *entry, false);
    else PanelMessage(u"Module not found", text + u": Can't Edit module!");
    return;
  }
  if (text.length() < MinNameLength) {
    PanelMessage(u"Name too short", u"Name is too short, Min: 3 letters!");
    return;
  }
  // This test must come before tryGet, which makes the entry for a new name; otherwise an existing
  // module's entry would be taken for a new one and overwritten.
  if (modules.find(text)) {
    PanelMessage(u"Name already in use", text + u": module name is already in use!");
    return;
  }
  noise::ModuleOverload *entry = modules.tryGet(text);
  if (!entry) {
    modules.removeKey(text);
    PanelMessage(u"Unable to Create", text + u": for some unknown reason!");
    return;
  }
  MakeModule(panel, *entry, true);
}

// Puts the panel's rows into a graph entry. A new entry is already in the map when this is called,
// so each failure on that path has to remove it again, while a failed edit leaves the existing
// module as it was.
Bool ModulePanel::MakeModule(ModulePanel &panel, noise::ModuleOverload &entry, Bool is_new) {
  BuildAreasWin &main = MainWindow;
  if (is_new) {
    if (!panel.typeId()) {  // no type chosen: nothing to make
      main.modules.removeData(&entry);
      return false;
    }
    entry.name = panel.name.text;
    entry.typeName = noise::TypeNames[panel.typeId() - 1];
    entry.module = panel.newModule();
    panel.self_ = entry.module;
    if (!panel.applyRows(*entry.module, false)) {
      // The module is deleted first, because the entry holding its pointer is gone after
      // removeData.
      delete entry.module;
      main.modules.removeData(&entry);
      return false;
    }
  } else {
    if (!entry.module) return false;
    // A dry run over a fresh module of the same class, with the messages: the module changes
    // only when every row passes.
    noise::Module *trial = noise::CreateModule(entry.module->getType());
    trial->mName = entry.module->mName;
    // Points to the module in the graph and not to the trial, so that links are checked against
    // the place the module really has.
    panel.self_ = entry.module;
    const Bool passed = panel.applyRows(*trial, false);
    delete trial;
    if (!passed) return false;
    // The same rows have just passed on the trial, so this pass runs without messages and its
    // result is not tested.
    panel.applyRows(*entry.module, true);
  }
  main.selected = &entry;
  main.refreshPreviews();
  main.listModules();
  panel.hide();
  panel.dropPreview();
  StepDone("applied", entry.name);
  return true;
}

// Only the preview is discarded. The graph needs no undoing, since it changes only through
// "Apply".
void ModulePanel::Cancel(Ptr user) {
  ModulePanel &panel = *static_cast<ModulePanel *>(user);
  panel.dropPreview();
  panel.hide();
}

void ModulePanel::update(const GuiPC &gpc) {
  Window::update(gpc);
  for (Int i = rows.elms() - 1; i >= 0; i--) {
    Property &row = rows[i];
    // Mouse button 1 pressed over the "Seed" row's text line draws a new random seed. Both bounds
    // lie one inside the limits of a 32-bit Int. The fromGui call that follows takes the new value
    // into the panel in the same frame.
    if (Ms.bp(1) && GUI.ms == &row.line && Compare(static_cast<CChar *>(row.name.text), u"Seed") == 0)
      row.set(GlobalRandom.range(-2147483647, 2147483646));
    row.fromGui(this);
  }
}
}  // namespace Editor
