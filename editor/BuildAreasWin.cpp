// The main window's creation: its controls, the default gradient points, the lists, and the
// first try of the world editor's link.
#include "BuildAreasWin.h"

#include "EditorProgram.h"
#include "GradientWindows.h"
#include "ModulePanel.h"
#include "application/SystemMessageBox.h"
#include "cache/CacheMode.h"
#include "graphics/Display.h"
#include "graphics/RenderStates.h"
#include "gui/Gui.h"
#include "math/Vec4.h"
#include "string/TextCompare.h"

using namespace XN;

namespace Editor {
namespace {
// The default gradient points: position and colour bytes r, g, b, a.
struct DefaultPoint {
  Dbl position;
  Color color;
};
// Under the weighting the header gives for Build, with 255 read as 1, these five points stand for
// heights 0, 0.14, 0.265, 0.39 and 0.56, so height rises with position.
constexpr DefaultPoint DefaultHeightPoints[] = {
    {-1.0, {0, 0, 0, 0}}, {-0.75, {255, 0, 0, 0}}, {0.0, {255, 255, 0, 0}}, {0.75, {255, 255, 255, 0}}, {1.0, {255, 255, 255, 255}},
};
constexpr DefaultPoint DefaultColorPoints[] = {
    {-1.0, {0, 0, 255, 0}},   {-0.8, {0, 26, 204, 0}}, {-0.6, {0, 51, 153, 0}}, {-0.4, {0, 77, 102, 0}},
    {-0.2, {0, 102, 51, 0}},  {0.0, {26, 128, 26, 0}}, {0.2, {51, 153, 0, 0}},  {0.4, {102, 178, 0, 0}},
    {0.6, {153, 204, 0, 0}},  {0.8, {204, 229, 0, 0}}, {1.0, {255, 0, 0, 0}},
};

// N comes from the array itself, so a table can grow without a count to keep in step. Points are
// added after those already there: a second call would double them.
template <size_t N> void AppendPoints(Memb<noise::Gradient> &gradient, const DefaultPoint (&points)[N]) {
  for (const DefaultPoint &p : points) gradient.New() = noise::Gradient{p.position, p.color};
}

// A button at r with its caption, tool tip and command.
void PlaceButton(GuiObj &parent, Button &b, const Str &caption, const Rect &r, const Str &tip, void (*func)(Ptr), Ptr win) {
  b.create(caption);
  b.rectSet(r);
  b.desc = tip;
  b.funcSet(func, win);
  parent += b;
}

// Indexed by BUILD_STATUS, so the order must stay that of the enum: STATUS_FAILED is 1 and shows
// "Failed".
CChar8 *const StatusTexts[] = {"Build", "Failed", "Success"};

Bool ModuleEntryAllowed(noise::ModuleOverload &, const Str &name, Ptr) { return BuildAreasWin::ModuleNameAllowed(name); }
}  // namespace

Bool BuildAreasWin::ModuleNameAllowed(const Str &name) { return Compare(static_cast<CChar *>(name), u"None", false) != 0; }

BuildAreasWin::BuildAreasWin() : modules(64, ModuleEntryAllowed) { modules.mode(CACHE_NULL_ON_FAIL); }
BuildAreasWin::~BuildAreasWin() { del(); }

BuildAreasWin &BuildAreasWin::create(const Rect &rect, const Str &title) {
  Window::create(title);
  rectSet(rect);
  barVisible(false);
  // createControls appends the "Scale" row with New, so the rows of an earlier creation must go
  // first or the row would appear twice.
  properties.del();
  material_list.del();
  materials.del();
  createControls();
  if (!created_) addDefaultGradients();  // a re-creation keeps the user's points
  created_ = true;
  // Comes after createControls and the default points, because it puts the lists into the regions
  // made there and hands them the gradients.
  setLists();
  Str message;  // why the link failed: the window shows it by the disabled "Build"
  const Bool linked = Link.connect(message, -1);
  // Needs the controls in place, since it enables or disables "Build" and, when linked, fills the
  // material list; false means the list does not keep its current entry.
  linkTried(linked, false);
  return *this;
}

void BuildAreasWin::createControls() {
  const Rect c = clientArea();
  const Flt W = c.max.x - c.min.x, H = c.max.y - c.min.y, Ww = rect.max.x - rect.min.x, Hw = rect.max.y - rect.min.y;
  // Client y is 0 at the top and -H at the bottom. The lists take the upper four fifths and the
  // buttons the rest: with H = 2, low is -1.6 and the module "New" button spans -1.7 to -1.6.
  const Flt low = -0.8f * H;
  // Made from a BuildAreasWin pointer because RefreshPreviews casts it straight back to that type;
  // a base class pointer could carry another address through Ptr.
  Ptr me = this;

  module_region.create();
  module_region.rectSet(Rect(Vec2(0, low), Vec2(W / 3, 0)));
  *this += module_region;
  PlaceButton(*this, module_new, u"New", Rect(Vec2(0, low - 0.1f), Vec2(0.3f, low)), u"Create a new Module", NewModule, me);
  PlaceButton(*this, module_save, u"Save", Rect(Vec2(0, low - 0.2f), Vec2(0.3f, low - 0.1f)), u"Save all modules to file", SaveModules, me);
  PlaceButton(*this, module_load, u"Load", Rect(Vec2(0, low - 0.3f), Vec2(0.3f, low - 0.2f)), u"Load all modules to file", LoadModules, me);
  PlaceButton(*this, about_button, u"About", Rect(Vec2(0, low - 0.4f), Vec2(0.3f, low - 0.3f)), Str(), About, me);

  Property &scale_row = properties.New();
  scale_row.create(u"Scale", MemberDesc().set(DATA_REAL, MemberOffset(&BuildAreasWin::scale), Int(sizeof(Flt))));
  scale_row.min_use = true;
  scale_row.min = ScaleMin;
  scale_row.set(ScaleStart);
  // Attached after the start value is set, so that setting it does not itself ask for previews.
  scale_row.line.funcSet(RefreshPreviews, me);
  scale_row.desc(u"Offset Scales");
  AddProperties(properties, *this, Vec2(0.3f, low), 0.105f, 0.5f);
  // Copies each row's value into the member its offset names, so creating the controls puts scale
  // back to ScaleStart.
  for (Int i = properties.elms() - 1; i >= 0; i--) properties[i].fromGui(this);

  PlaceView(*this, height_small, Rect(Vec2(0.3f, low - 0.4f), Vec2(0.6f, low - 0.1f)));
  PlaceView(*this, color_small, Rect(Vec2(0.6f, low - 0.4f), Vec2(0.9f, low - 0.1f)));
  PlaceView(*this, height_large, Rect(Vec2(0, -1.5f), Vec2(Ww, 0)));
  PlaceView(*this, color_large, Rect(Vec2(0, -1.5f), Vec2(Ww, 0)));
  // After a re-creation an earlier preview may still be held, and it is shown again without
  // rendering; an unrendered image gives the view a null pointer instead.
  height_small.set(Rendered(height_preview) ? ImagePtr(&height_preview) : ImagePtr());
  color_small.set(Rendered(color_preview) ? ImagePtr(&color_preview) : ImagePtr());
  height_large.image = height_small.image;
  color_large.image = color_small.image;

  height_region.create();
  height_region.rectSet(Rect(Vec2(W / 3, low), Vec2(5 * W / 9, 0)));
  *this += height_region;
  PlaceButton(*this, height_new, u"New", Rect(Vec2(W / 3, low - 0.1f), Vec2(W / 3 + 0.3f, low)), u"Create a new Gradient", NewHeightGradient, me);
  color_region.create();
  color_region.rectSet(Rect(Vec2(5 * W / 9, low), Vec2(7 * W / 9, 0)));
  *this += color_region;
  PlaceButton(*this, color_new, u"New", Rect(Vec2(5 * W / 9, low - 0.1f), Vec2(5 * W / 9 + 0.3f, low)), u"Create a new Gradient", NewColorGradient, me);
  material_region.create();
  material_region.rectSet(Rect(Vec2(7 * W / 9, low), Vec2(7 * W / 9 + Ww - (4 * W / 9 + 0.88f), 0)));
  *this += material_region;
  for (Int k = 0; k < 3; k++) {
    PlaceView(*this, slot_small[k], Rect(Vec2(7 * W / 9 + 0.1f * Flt(k), low - 0.1f), Vec2(7 * W / 9 + 0.1f * Flt(k + 1), low)));
    // The three large views take the same 1 x 1 square about the window's centre: for Ww = 3.2 and
    // Hw = 2 it runs from (1.1, -1.5) to (2.1, -0.5).
    PlaceView(*this, slot_large[k], Rect(Vec2(Ww / 2 - 0.5f, -Hw / 2 - 0.5f), Vec2(Ww / 2 + 0.5f, -Hw / 2 + 0.5f)));
  }
  PlaceButton(*this, refresh, u"Refresh", Rect(Vec2(7 * W / 9 + 0.3f, low - 0.1f), Vec2(7 * W / 9 + 0.6f, low)), Str(), LoadMaterials, me);

  height_range.create(u"-80,0");
  height_range.rectSet(Rect(Vec2(W - 0.8f, 0.2f - H), Vec2(W, 0.3f - H)));
  height_range.desc = u"Min/Max Height";
  *this += height_range;
  area_range.create(AreaText(VecI4(0, 0, 4, 4)));
  area_range.rectSet(Rect(Vec2(W - 1.6f, 0.1f - H), Vec2(W, 0.2f - H)));
  area_range.funcSet(RefreshPreviews, me);
  *this += area_range;
  PlaceButton(*this, build_button, u"Build", Rect(Vec2(W - 1.6f, -H), Vec2(W - 0.8f, 0.1f - H)), Str(), Build, me);
  PlaceButton(*this, export_2d, u"2D", Rect(Vec2(W - 1.75f, -H), Vec2(W - 1.6f, 0.1f - H)), u"Exports 2D height and colormaps", Export2D, me);
  PlaceButton(*this, export_3d, u"3D", Rect(Vec2(W - 1.75f, 0.1f - H), Vec2(W - 1.6f, 0.2f - H)), u"Exports 3D Volume Texture", Export3D, me);
  status.create();
  // The cast only fits setData's parameter type: the table is constant, so the control must not
  // write to it. The 3 must match the number of texts.
  status.setData(const_cast<CChar8 **>(StatusTexts), 3);
  status.set(STATUS_BUILD, true);
  status.rectSet(Rect(Vec2(W - 0.8f, -H), Vec2(W, 0.1f - H)));
  status.disabledSet(true);
  *this += status;
}

void BuildAreasWin::addDefaultGradients() {
  AppendPoints(height_gradient, DefaultHeightPoints);
  AppendPoints(color_gradient, DefaultColorPoints);
}

void BuildAreasWin::setLists() {
  const ListColumn gradient_columns[] = {
      ListColumn(&noise::Gradient::position, 0.2f, u"Height"),
      ListColumn(DATA_COLOR, MemberOffset(&noise::Gradient::color), Int(sizeof(Color)), 0.4f, u"Color"),
  };
  const ListColumn module_columns[] = {
      ListColumn(&noise::ModuleOverload::name, 0.5f, u"Name"),
      ListColumn(&noise::ModuleOverload::typeName, 0.4f, u"Type"),
  };
  const ListColumn material_column(DATA_IMAGEPTR, MemberOffset(&MaterialWrap::image), Int(sizeof(ImagePtr)), 0.6f, u"Image");

  module_list.create().setColumns(module_columns, 2);
  module_region += module_list;
  listModules();

  // Handed the gradient itself, while the module list goes through module_rows, a copy that
  // listModules must refresh after a change.
  height_list.create().setColumns(gradient_columns, 2).setData(height_gradient);
  height_list.cur_mode = LCM_MOUSE;
  height_list.desc = u"Double left click to edit Gradient, Right Click to remove Gradient";
  height_region += height_list;
  color_list.create().setColumns(gradient_columns, 2).setData(color_gradient);
  color_list.desc = u"Double left click to edit Color, Right Click to remove Color";
  color_region += color_list;

  material_list.create().setColumns(&material_column, 1).setData(materials);
  material_list.desc = u"Left Click to Select Material, Double click material image at the bottom to replace";
  material_list.image_size = Vec2(0.3f, 0.3f);
  material_list.draw_mode = LDM_IMAGES;
  material_region += material_list;
}

// Only the names are copied, so a row has no module to use: the real entry has to be looked up in
// modules, by name or by index, which is the same in both.
void BuildAreasWin::listModules() {
  module_rows.clear();
  for (Int i = 0; i < modules.elms(); i++) {
    noise::ModuleOverload &row = module_rows.New();
    row.name = modules[i]->name;
    row.typeName = modules[i]->typeName;
  }
  // Handed over again after each refill, since growing module_rows can move its elements and the
  // row count may differ.
  module_list.setData(module_rows);
}

void BuildAreasWin::removeModule(const Str &name) {
  noise::ModuleOverload *entry = modules.find(name);
  if (!entry) return;
  // Has to happen before the entry is removed, or selected would be left pointing at a dead entry.
  // The module is deleted before removeData for the same reason: entry is not valid afterwards.
  if (entry == selected) selected = nullptr;
  delete entry->module;
  modules.removeData(entry);
  listModules();
}

void BuildAreasWin::PlaceView(GuiObj &parent, GuiImage &view, const Rect &r) {
  view.create();
  view.rectSet(r);
  view.alpha_mode = ALPHA_NONE;
  parent += view;
}

void BuildAreasWin::NewModule(Ptr) {
  *GUI.desktop += ModulePanelWin.nameInput(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)), u"Module", false);
}

void BuildAreasWin::editModule(const noise::ModuleOverload &entry) {
  *GUI.desktop += ModulePanelWin.nameInput(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)), u"Module", true);
  // The opening's type change is replaced by one for the module's own type, queued whether or
  // not the selector moves (a module of the first type leaves it where the opening put it): its
  // rows are built once.
  GUI.calls.exclude(ModulePanel::TypeChanged, &ModulePanelWin);
  // Module types count from 1 and the selector's rows from 0, so type 3 picks row 2; an entry
  // without a module leaves the selector alone.
  if (entry.module) ModulePanelWin.type.set(entry.module->getType() - 1, true);
  ModulePanelWin.name.set(entry.name);
  GUI.calls.include(ModulePanel::TypeChanged, &ModulePanelWin);
}

void BuildAreasWin::NewHeightGradient(Ptr) { *GUI.desktop += HeightGradientWin.create(GradientWindowRect, false, Str()); }
void BuildAreasWin::NewColorGradient(Ptr) { *GUI.desktop += ColorGradientWin.create(GradientWindowRect, false, Str()); }

// Creates nothing, unlike the New commands, so the window must already have been created for
// editing.
void BuildAreasWin::editPoint(noise::Gradient &point, GradientWindow &window) {
  // Keeps the point's address, not a copy, so the point must stay in place while it is the edited
  // one.
  edited = &point;
  *GUI.desktop += window;
  window.fill(point);
  window.levelSet(1);
  window.show();
}

void BuildAreasWin::About(Ptr) {
  SystemMessageBox(u"About", u"Kelvor editor: noise modules and gradients into terrain for the world editor.", false);
}

void BuildAreasWin::RefreshPreviews(Ptr win) { static_cast<BuildAreasWin *>(win)->refreshPreviews(); }
}  // namespace Editor
