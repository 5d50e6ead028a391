#pragma once
// The GUI demo's layout file "Gui/Demo.gobj" (xn_gui_demo, tools/GuiDemo*.cpp), built by the
// data tool through the widgets' own code and loaded by the demo, which looks its objects up by
// name, gives them what a file does not hold (pictures, drawing functions, callbacks, menus, list
// data) and attaches them to its desktop. It holds the window "Buttons" (left top: the Text
// "Heading" with colour and shadow codes, and the buttons "Click", "Hold", "Toggle" and "Press",
// one of each mode, in a column below it), the window "Main" (middle top: the menu bar "Bar", the
// combo box "Colour" beside the custom object "Swatch", and the Tabs "Pages" with the tabs "Text",
// "Checks" and "Bar", whose pages hold the wrapped Text "Page", the check boxes "Snap" (on) and
// "Hints" each after a Text of its name, and the progress bar "Meter" at 75%), the window
// "Values" (right top: the check boxes "Sound", "Music" (off) and "Mixed" (mixed) each with a
// Text of its name, the slider "Volume", the progress bar "Progress" and the text lines "Name"
// (hinted), "Password" (masked) and "File" (holding "picture.png"), each in a row after a Text
// of its name), the window "Scroll" (right bottom: the region "Region" holding the buttons "Row
// 1" to "Row 40", wider and taller than itself, and the slide bar "SlideBar" showing 1 of 5 below
// it), the window "Windows" (left bottom: movable and resizable with its three title-bar buttons,
// holding the buttons "Box" and "Worker"), the window "Files" (middle: the region "FileView"
// filling its client area with the list "FileList"), the window "Dialog" (the screen's left
// bottom corner, laid out by a Dialog's autoSize: the Text "Dialog" over the buttons "Yes" and
// "No"), the window "Front" of level 1 (the Text "Front" wrapped in it) and the window "Objects",
// the right column of the demo's screen, with (top to bottom, client coordinates):
//   "Picture"  an image object fitting its picture into a square, outlined in the skin's border
//              colour (the demo sets a generated wide picture);
//   "Ball"     a viewport, outlined like the picture (the demo draws a lit, turning ball into it
//              with the display's field of view and clip distances);
//   "Custom"   a custom object that may hold the keyboard focus (the demo derives its drawing);
//   "Notes"    a text box filling the rest of the client area.
// The layout needs the skin the demo shows it with (a window's padding depends on it): the step
// loads the data folder's default skin. Main thread.
#include "gui/GuiObjs.h"

// The demo's window: 1280 x 720 pixels, its left 960 the other windows' part (4 / 3 units each
// side of its middle), the rest the column of "Objects".
inline constexpr XN::Int GuiDemoResW = 1280, GuiDemoResH = 720;
inline constexpr XN::Flt GuiDemoHalfW = XN::Flt(GuiDemoResW) / GuiDemoResH, GuiDemoOthersHalfW = 4.0f / 3;
// The layout's file, relative to the data folder (and packed into "Bin/Engine.pak").
inline constexpr XN::CChar GuiDemoLayoutName[] = u"Gui/Demo.gobj";

// The layout's objects, named and linked to their parents, appended to lists; GUI.skin (or its
// absence) sizes the window's padding.
void GuiDemoLayout(XN::GuiObjLists &lists);
// data: the data folder with a trailing separator, holding the default skin. Writes the layout
// file; false when it was not written whole. The caches the skin filled are emptied again.
XN::Bool GuiDemoLayoutStep(const XN::Str &data);
