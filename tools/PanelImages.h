#pragma once
// The data tool's step that generates the GUI's panel images (PanelImage::create) from parameter
// records set here and writes them as "PIMG" files into the data folder's "Gui/": "Button.pimg"
// (a raised rounded button, lit from above, with a soft drop shadow), "Window.pimg" (a
// translucent dark window with a dark outline and a glow), "Bar.pimg" (a flat rounded bar,
// stretched along its width: slide and progress bars), "Field.pimg" (a flat light text field
// with an inner shadow), "Check.pimg" (a small raised square for check boxes),
// "ButtonPushed.pimg" (the button pushed in), "CheckOn.pimg" and "CheckMixed.pimg" (the check box
// filled blue and pale blue), "Knob.pimg" (a round knob), "Row.pimg" (a flat white rounded row,
// to be tinted) and "Tab.pimg" (the button rounded at the top only, open below). Each is drawn
// at four times its resolution and reduced, kept as a one-level texture; the same bytes on every
// run. Needs an image device (the tool's memory device) for the texture mode.
#include "string/Str.h"

// The generated pictures' names relative to the data folder, in the order they are written.
inline constexpr int PanelImageCount = 11;
extern const XN::CChar *const PanelImageNames[PanelImageCount];

// data: the data folder with a trailing separator. False when a picture was not written whole.
XN::Bool PanelImagesStep(const XN::Str &data);
