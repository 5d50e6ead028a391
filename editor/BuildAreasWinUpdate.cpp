// The main window's frame: the area-range guard, the "Scale" row, the world editor's poll, the
// hover views and the list clicks.
#include "BuildAreasWin.h"
#include "EditorProgram.h"
#include "GradientWindows.h"
#include "StepLines.h"
#include "calc/TextValue.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

using namespace XN;

namespace Editor {
namespace {
// The point of the gradient under the pointer (the list's lit row), else null.
noise::Gradient *LitPoint(List<noise::Gradient> &list) { return static_cast<noise::Gradient *>(list.visToData(list.lit)); }

// Removes the point from the gradient, keeping the others' order, and binds the list again.
void RemovePoint(Memb<noise::Gradient> &gradient, List<noise::Gradient> &list, noise::Gradient *&edited) {
  noise::Gradient *point = LitPoint(list);
  if (!point) return;
  const Int index = gradient.index(point);
  if (index < 0) return;
  // Taken before the removal, while the pointer still addresses its own point: with point 1
  // removed, an edited point at index 3 is found again at index 2.
  const Int edited_index = edited ? gradient.index(edited) : -1;
  gradient.remove(index, true);
  // The points after the removed one moved down a place: the edited point follows its own.
  if (edited_index == index) edited = nullptr;
  else if (edited_index > index) edited = &gradient[edited_index - 1];
  list.setData(gradient);
}
}  // namespace

// Parsed from the text field at each call. x and y are the first area's x and z, z and w the far
// ends.
VecI4 BuildAreasWin::areaRange() const { return TextVecI4(static_cast<CChar *>(area_range.text)); }

// The range is put in order and the rows are read before clicks runs, because a click on a module
// samples the previews from both in the same frame.
void BuildAreasWin::update(const GuiPC &gpc) {
  Window::update(gpc);
  guardAreaRange();
  for (Int i = properties.elms() - 1; i >= 0; i--) properties[i].fromGui(this);
  pollWorld();
  hoverViews();
  clicks();
}

// An inverted range collapses onto its far end: "5 0 3 4" becomes "3 0 3 4". The text is set only
// when an end moved, so an ordered range stays as it was typed.
void BuildAreasWin::guardAreaRange() {
  VecI4 r = areaRange();
  const VecI4 before = r;
  if (r.z < r.x) r.x = r.z;
  if (r.w < r.y) r.y = r.w;
  if (r.x != before.x || r.y != before.y) area_range.set(AreaText(r), true);
}

// Without a connection or a current world the answer is zero, and the last world and resolution
// stay. worldValue gives 0 when its request fails; exportStart raises anything below 32 to 64
// before a build or an export.
void BuildAreasWin::pollWorld() {
  UID answer;
  if (!Link.curWorld(answer).valid()) return;
  world = answer;
  area_resolution = Link.worldValue(world);
}

void BuildAreasWin::hoverViews() {
  const GuiObj *over = GUI.ms;
  Int slot = -1;
  for (Int k = 0; k < 3; k++)
    if (over == &slot_small[k]) slot = k;
  // The slots' large views are only reordered, not hidden: the hovered one comes to the front, and
  // with no slot hovered all three go behind the rest.
  if (slot >= 0) slot_large[slot].moveToTop();
  else
    for (GuiImage &large : slot_large) large.moveToBottom();
  // A preview's large view appears only while the pointer is on its small one and there is a
  // rendered image to show.
  const auto view = [&](const GuiImage &small, GuiImage &large, const Image &preview) {
    if (over == &small && Rendered(preview)) {
      large.show();
      large.moveToTop();
    } else {
      large.hide();
      large.moveToBottom();
    }
  };
  view(height_small, height_large, height_preview);
  view(color_small, color_large, color_preview);
}

void BuildAreasWin::clicks() {
  const GuiObj *over = GUI.ms;
  const Bool shift = Kb.b(GuiKeys().lshift);
  // The list's row serves only for its name. The pointer handed out is the entry that modules
  // itself holds, or null when no row is current or the name is not found.
  const auto current_module = [&]() -> noise::ModuleOverload * {
    const auto *row = static_cast<const noise::ModuleOverload *>(module_list.curData());
    return row ? modules.find(row->name) : nullptr;
  };
  // A press in the list where no row is current clears the selection, and the previews then stay
  // as they are.
  if (Ms.bp(0) && over == &module_list) {
    selected = current_module();
    if (selected) {
      refreshPreviews();
      StepDone("chose", selected->name);
    }
  }
  // A press with left Shift held counts the same as bd(0). The slot under the pointer takes the
  // material list's current row; over a list, its current entry is opened for editing.
  if ((Ms.bp(0) && shift) || Ms.bd(0)) {
    for (Int k = 0; k < 3; k++)
      if (over == &slot_small[k])
        if (const auto *entry = static_cast<const MaterialWrap *>(material_list.curData())) setSlot(k, entry->material);
    if (over == &module_list)
      if (const noise::ModuleOverload *entry = current_module()) editModule(*entry);
    if (over == &height_list && height_list.curData())
      editPoint(*static_cast<noise::Gradient *>(height_list.curData()), HeightGradientWin.create(GradientWindowRect, true, Str()));
    if (over == &color_list && color_list.curData())
      editPoint(*static_cast<noise::Gradient *>(color_list.curData()), ColorGradientWin.create(GradientWindowRect, true, Str()));
  }
  // Modules are removed by the list's current row, gradient points by the lit row under the
  // pointer.
  if ((Ms.bp(1) && shift) || Ms.bd(1)) {
    if (over == &module_list) {
      if (const noise::ModuleOverload *entry = current_module()) removeModule(entry->name);
    } else if (over == &height_list) {
      RemovePoint(height_gradient, height_list, edited);
    } else if (over == &color_list) {
      RemovePoint(color_gradient, color_list, edited);
    }
  }
}
}  // namespace Editor
