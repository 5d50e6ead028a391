#pragma once
// ModulePanel: the window in which the user makes one noise module of the 23 types, or changes
// the parameters and sources of one in the main window's module map (BuildAreasWin.h). It shows
// a type selector, a name field, the parameter rows of the chosen type (each bound to one of the
// panel's value slots), the list of modules that may serve as sources, a height and a colour
// preview, "Apply" and "Cancel".
//
// Opened by nameInput in create or edit mode (the type and the name then stay fixed). Choosing a
// type makes its rows with their defaults; in edit mode they are filled from the module. Every
// change of a text or choice row runs the preview cycle: a throw-away module built from the rows
// (never in the map; its sources are modules of the map it does not own), sampled over the main
// window's area range and scale as the main window's previews are and shown through its height
// and colour gradients (an empty picture for a gradient of fewer than two points); a build that
// fails leaves the pictures as they were. A check box change reaches the preview with the next
// cycle. A right click on the "Seed" row's field draws a new
// seed.
//
// "Apply" of a new module checks the name (3 characters or more, not in the map ignoring case,
// not "None"), adds the entry and applies the rows; a failing row takes the entry out again, so
// the map is as before. "Apply" in edit mode first applies the rows to a fresh module of the same
// class (the preview's dry run, with its messages) and changes the module only when every row
// passes, so a failing row leaves it as it was. Success selects the module in the main window,
// renders its previews, lists the modules again and hides the panel. Messages go through
// SystemMessageBox. Handlers are queued by the GUI and read the controls when they run.
//
// Row application (ModulePanelRows.cpp): rows are told by their labels, ignoring case; integer
// and choice rows are read with asInt, reals with asDbl, texts with asText, check boxes with
// asBool. Source rows ("1x module", "2x module") and "Control" link modules of the map by name
// (ModulePanelLinks.cpp); a link to the module itself, or to a module that already depends on it,
// fails instead of leaving a slot unset. Main thread only.
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/GuiImage.h"
#include "gui/List.h"
#include "gui/Property.h"
#include "gui/Region.h"
#include "gui/TextLine.h"
#include "gui/Window.h"
#include "image/Image.h"
#include "memory/Memc.h"
#include "memory/Memx.h"
#include "NoiseModuleMap.h"

namespace Editor {
class ModulePanel : public XN::Window {
 public:
  static constexpr XN::Flt RowHeight = 0.06f, ValueWidth = 0.5f;
  static constexpr XN::Int MinNameLength = 3;

  XN::Button cancel_button;
  XN::Bool editing = false;
  // The value slots the rows are bound to.
  XN::Bool enableDistance = false, invert = false;
  XN::Int octaves = 0, seed = 0, quality = 0, roughness = 0;
  XN::Flt edgeFalloff = 0, constant = 0, frequency = 0, lacunarity = 0, persistence = 0, scale = 0, exponent = 0, gain = 0,
          offset = 0, power = 0, bias = 0, displacement = 0;
  XN::Str bounds, vecScale, translation, control, sources, points;
  XN::Image height_preview, color_preview;
  XN::GuiImage height_view, color_view;
  noise::ModuleOverload *preview = nullptr;  // owned; its module too
  XN::Memx<XN::Property> rows;
  XN::List<noise::ModuleOverload> candidate_list;
  XN::Memc<noise::ModuleOverload> candidates;  // names and type names only
  XN::Button apply_button;
  XN::TextLine name;
  XN::ComboBox type;
  XN::Region rows_region, candidate_region;

  ModulePanel() = default;
  ~ModulePanel() override;
  ModulePanel(const ModulePanel &) = delete;
  ModulePanel &operator=(const ModulePanel &) = delete;

  // Opens the panel over rect with the caption in create or edit mode; the selector's first
  // type is chosen (queued). The caller adds it to the desktop and, to edit, then sets the type
  // and the name as ordinary changes.
  ModulePanel &nameInput(const XN::Rect &rect, const XN::Str &caption, XN::Bool editing);
  // The type id of the selector's type (1 to 23), 0 without one.
  XN::UInt typeId() const;
  void update(const XN::GuiPC &gpc) override;

  static void TypeChanged(XN::Ptr panel);
  static void RefreshCandidates(XN::Ptr panel);
  static void Refresh(XN::Ptr panel);
  static void CreateModule(XN::Ptr panel);
  static void Cancel(XN::Ptr panel);
  // Applies the rows to the entry: a new one gets its name, type name and a module of the
  // selected class first. False when a row failed (a new entry is then taken out of the map).
  static XN::Bool MakeModule(ModulePanel &panel, noise::ModuleOverload &entry, XN::Bool is_new);
  // The preview entry built afresh from the rows, without messages; false when a row failed.
  static XN::Bool BuildPreviewModule(ModulePanel &panel);
  // Links the named modules into slots 0 (and 1) of module; the saved source names become the
  // pieces. Loud (not quiet) failures show their message. True when it failed.
  // The preview module over the main window's area range through its height (colour) gradient
  // into the height (colour) preview; nothing without a preview module.
  static void RenderHeightPreview(ModulePanel &panel);
  static void RenderColorPreview(ModulePanel &panel);
  static XN::Bool LinkSources(XN::Memc<XN::Str> pieces, noise::Module &module, ModulePanel &panel, XN::Int required,
                              XN::Bool quiet);

 private:
  // The module whose place in the graph links are checked against: the edited module while
  // editing, else the one the rows are applied to.
  const noise::Module *self_ = nullptr;

  void clearSlots();
  // The two 0.5 x 0.5 views along the rows region's bottom edge.
  void createPreviewViews();
  // Both previews rendered, made textures and shown.
  void showPreviews();
  void dropPreview();
  // The rows of the selector's type with their defaults, limits and tool-tips, laid out.
  void createRows(XN::Int index);
  // The rows given the module's values (the edit fill), each copied into its slot.
  void fillRows(const noise::Module &module);
  // Every row's control value into its slot, last row first.
  void rowsToSlots();
  // Every row applied to module in row order; false at the first that fails.
  XN::Bool applyRows(noise::Module &module, XN::Bool quiet);
  XN::Bool applyRow(const XN::Property &row, noise::Module &module, XN::Bool quiet);
  // The control module of Blend and Select from the row's text.
  XN::Bool linkControl(const XN::Property &row, noise::Module &module, XN::Bool quiet);
  // Source linked into the slot of module; false when it is the module itself or depends on it
  // (with the loud form's message).
  XN::Bool linkSlot(noise::Module &module, XN::UInt slot, noise::Module &source, const XN::Str &piece, XN::Bool quiet) const;
  // A fresh module of the selected class named as the name field.
  noise::Module *newModule() const;
};

// The editor's one module panel.
extern ModulePanel ModulePanelWin;
}  // namespace Editor
