#pragma once
// The data tool's step that writes the GUI's default skin (DefaultSkin.h) with everything it
// names that the other steps do not write: the dark text style "Gui/TextDark.txds" (the engine
// font, near black, no shadow) for text on light surfaces, and the panels "Gui/Window.gstl"
// (the window panel image, no outline), "Gui/Region.gstl" (light, a one-pixel dark outline),
// "Gui/Menu.gstl" (near white, outlined, shadowed), "Gui/Desc.gstl" (pale yellow) and
// "Gui/Imm.gstl" (pale blue). Every record of the skin is filled so that each widget is seen and
// read on the default grey background: panels for windows, regions, menus and the two pop-ups;
// the generated panel images (PanelImages.h) for buttons in their four states, check boxes,
// combo boxes, lists, the menu bar, progress bars, slide bars, sliders, tabs and text lines; the
// marks (GuiPictures.h) for menus, the combo box and the close button; the engine text style for
// windows and text, the dark one elsewhere. Runs after the font, panel image and picture steps,
// whose files it loads; the same bytes on every run.
#include "string/Str.h"

// The files of the step relative to the data folder, the skin's last.
extern const XN::CChar *const EngineSkinNames[7];

// data: the data folder with a trailing separator. False when a file was not written whole.
XN::Bool EngineSkinStep(const XN::Str &data);

// Empties the caches a skin's files load into (panels, panel images, images, text styles, fonts),
// so a step leaves none of its loads behind.
void ReleaseSkinCaches();
