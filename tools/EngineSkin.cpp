/*
 * Writes the dark text style, the panels and the GUI skin that refers to them into the data
 * folder. The order matters: the skin takes its parts by file name through the caches, so the
 * style and panels are saved before it is filled, and the font, panel images and pictures must
 * already be in the folder. The objects holding those parts go out of scope before the caches are
 * emptied.
 */
#include "EngineSkin.h"

#include <utility>

#include "DefaultSkin.h"
#include "file/FileChange.h"
#include "gui/Font.h"
#include "gui/GuiSkin.h"
#include "gui/Panel.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "image/Image.h"

using namespace XN;

namespace {
// NoColor is fully transparent; Ink tints the skin's small pictures, such as the check mark and
// the close cross.
constexpr Color NoColor(0, 0, 0, 0), Ink(40, 50, 70, 255);

// One panel file to write: its path relative to the data folder and the values that differ between
// panels. A null panel_image leaves the panel without one.
struct PanelLook {
  CChar *name;
  Color center, border;
  Byte shadow_opacity;
  CChar *panel_image;
};
// The names must agree with those in FillSkin and EngineSkinNames; a panel added here alone is
// saved but neither used by the skin nor packed.
const PanelLook PanelLooks[] = {
    {u"Gui/Window.gstl", Color(255, 255, 255, 255), NoColor, 170, u"Gui/Window.pimg"},
    {u"Gui/Region.gstl", Color(232, 235, 240, 255), Color(60, 66, 80, 255), 0, nullptr},
    {u"Gui/Menu.gstl", Color(246, 247, 250, 250), Color(70, 80, 100, 255), 170, nullptr},
    {u"Gui/Desc.gstl", Color(255, 250, 220, 245), Color(90, 90, 70, 255), 120, nullptr},
    {u"Gui/Imm.gstl", Color(240, 244, 255, 245), Color(70, 80, 110, 255), 120, nullptr},
};

Bool SavePanels(const Str &data) {
  Bool ok = true;
  for (const PanelLook &look : PanelLooks) {
    Panel p;
    p.center_color = look.center, p.border_color = look.border, p.shadow_opacity = look.shadow_opacity;
    p.border_size = 0;
    if (look.panel_image) p.panel_image = data + look.panel_image;
    // A failed save does not stop the loop: the remaining panels are still written and the result
    // stays false.
    ok &= p.save(data + look.name);
  }
  return ok;
}

// Whatever the data folder names, required through the caches so the skin names them relative
// to its folder.
struct Named {
  // Held by reference, so a Named must not outlive the string it was made from.
  const Str &data;
  Str operator()(CChar *name) const { return data + name; }
};

// Sets a button's four states from two images: disabled looks like normal, and pushed_disabled
// like pushed. Passing the same name twice gives a button that does not change when pressed, as
// the combobox does.
void FillButton(GuiSkin::Button &b, const Named &at, CChar *normal, CChar *pushed, const TextStylePtr &style) {
  b.normal = b.disabled = at(normal);
  b.pushed = b.pushed_disabled = at(pushed);
  b.text_style = style;
}

void FillSkin(GuiSkin &s, const Named &at) {
  s.font = at(u"Gui/Font.font");
  s.text_style = at(u"Gui/Text.txds");
  // Loaded from the file that EngineSkinStep has just saved, so that save must come first.
  const TextStylePtr dark(at(u"Gui/TextDark.txds"));
  FillButton(s.button, at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  s.checkbox.off = at(u"Gui/Check.pimg"), s.checkbox.on = at(u"Gui/CheckOn.pimg"), s.checkbox.multi = at(u"Gui/CheckMixed.pimg");
  FillButton(s.combobox, at, u"Gui/Field.pimg", u"Gui/Field.pimg", dark);
  s.combobox.image = at(u"Gui/drop_down.gfx"), s.combobox.image_color = Ink;
  // Both take the same two settings and differ only in the panel, so the loop pairs each one's
  // address with its panel name.
  for (auto [desc, panel] : {std::pair{&s.desc, u"Gui/Desc.gstl"}, std::pair{&s.imm, u"Gui/Imm.gstl"}}) {
    desc->normal = at(panel);
    desc->text_style = dark;
  }
  s.list.cursor = s.list.highlight = s.list.selection = at(u"Gui/Row.pimg");
  s.list.text_style = dark;
  FillButton(s.list.column, at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  s.menu.normal = at(u"Gui/Menu.gstl");
  s.menu.check = at(u"Gui/check.gfx"), s.menu.sub_menu = at(u"Gui/sub_menu.gfx");
  s.menu.check_color = s.menu.sub_menu_color = Ink;
  s.menubar.background = at(u"Gui/Field.pimg"), s.menubar.highlight = at(u"Gui/Row.pimg");
  s.menubar.text_style = dark;
  s.progress.background = at(u"Gui/Field.pimg"), s.progress.progress = at(u"Gui/Row.pimg");
  s.progress.progress_color = Color(70, 140, 235, 255);
  s.progress.text_style = dark;
  s.region.normal = at(u"Gui/Region.gstl");
  FillButton(s.region.view, at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  s.slidebar.background = at(u"Gui/Field.pimg");
  FillButton(s.slidebar.buttons[0], at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  // The middle button uses one image for both states, unlike the two around it.
  FillButton(s.slidebar.buttons[1], at, u"Gui/Bar.pimg", u"Gui/Bar.pimg", dark);
  FillButton(s.slidebar.buttons[2], at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  s.slider.background = at(u"Gui/Field.pimg"), s.slider.progress = at(u"Gui/Row.pimg"), s.slider.slider = at(u"Gui/Knob.pimg");
  // Copied from the progress bar, so this must stay below the line that sets that colour.
  s.slider.progress_color = s.progress.progress_color;
  s.slider.background_shrink = 0.3f;
  for (GuiSkin::Button &tab : s.tabs.tabs) FillButton(tab, at, u"Gui/Tab.pimg", u"Gui/ButtonPushed.pimg", dark);
  // Reads the skin's own text style, set at the top; the widgets given dark use the other one.
  s.text.text_style = s.text_style;
  s.textline.normal = s.textline.disabled = at(u"Gui/Field.pimg");
  s.textline.text_style = dark;
  s.window.normal = s.window.active = s.window.normal_no_bar = s.window.active_no_bar = at(u"Gui/Window.gstl");
  s.window.normal_color = Color(220, 220, 220, 235);
  s.window.normal_text_style = s.window.active_text_style = s.text_style;
  for (GuiSkin::ButtonImage &b : s.window.buttons) FillButton(b, at, u"Gui/Button.pimg", u"Gui/ButtonPushed.pimg", dark);
  // Only this one of the window's buttons gets a picture here; the loop above gives them all the
  // same background.
  s.window.buttons[2].image = at(u"Gui/close.gfx"), s.window.buttons[2].image_color = Ink;
}
}  // namespace

// The files this step writes, as the archive step lists them: the dark style, the five panels of
// PanelLooks and the skin itself. A file missing from this list would be written but not packed.
const CChar *const EngineSkinNames[7] = {u"Gui/TextDark.txds", u"Gui/Window.gstl", u"Gui/Region.gstl", u"Gui/Menu.gstl",
                                         u"Gui/Desc.gstl",     u"Gui/Imm.gstl",    DefaultSkinName};

Bool EngineSkinStep(const Str &data) {
  CreateFolders(data + u"Gui");  // false when it is there already: the saves tell
  Bool ok;
  {
    TextStyle dark;
    dark.font = data + u"Gui/Font.font";
    dark.color = Color(20, 24, 32, 255);
    dark.shadow = 0;
    // When the style cannot be saved the panels are not tried, and the skin is built only if both
    // succeeded, since it refers to their files.
    ok = dark.save(data + u"Gui/TextDark.txds") && SavePanels(data);
    if (ok) {
      GuiSkin skin;
      FillSkin(skin, Named{data});
      ok = skin.save(data + DefaultSkinName);
    }
  }
  // Runs on failure as well, and only after the block above has destroyed the style and skin with
  // their references into the caches.
  ReleaseSkinCaches();
  return ok;
}

// Empties the caches with users ahead of what they use: panels before the panel images they name,
// text styles before their fonts.
void ReleaseSkinCaches() {
  Panels.del();
  PanelImages.del();
  ImageCache.del();
  TextStyles.del();
  Fonts.del();
}
