#pragma once
// What the GUI demo's parts share (tools/GuiDemo*.cpp): its output lines and the places of the
// objects a script drives, each printed in window pixels when first drawn and again whenever
// it moves or resizes:
//   place NAME X0 Y0 X1 Y1   the object's rectangle (left, top, right, bottom)
//   place NAME hidden        the object no longer shows
#include "GuiDemoLayout.h"
#include "gui/GuiObj.h"
#include "input/KeyCodes.h"
#include "input/KeyShortcut.h"

namespace XN {
class GuiCustom;

// One output line, flushed at once (printf's format).
void Say(const char *format, ...);
// The line "button CAPTION" (with " on" or " off" for a toggle) of the Button user points to.
void SayPushed(Ptr user);
// The object name of kind type in the layout file "Gui/Demo.gobj" (GuiDemoLayout.h), which Init
// loads and attaches to the desktop before the groups are made; stops the program without it.
GuiObj &Laid(const Str &name, GUI_OBJ_TYPE type);
// Places name's object among those whose place is printed; the object outlives the demo's run.
// With part, the place printed is the rectangle part gives (in the coordinates of obj's rect),
// shown while obj shows.
void Track(const char *name, const GuiObj &obj, Rect (*part)(const GuiObj &obj) = nullptr);
// Prints the places that changed since the last call (all of them the first time).
void SayPlaces();
// The layout's custom object name replaced by own, a program's class derived from GuiCustom: own
// takes its fields and its place in its parent (the loaded one stays in the layout, unlinked).
void Replace(GuiCustom &own, const Str &name);
// The shortcut Ctrl with key, for menu rows.
KeyShortcut CtrlKey(KEY_CODE key);
// The strip of a list's (_List's) visible row vis, in the coordinates of the list's rect, for
// Track's parts.
Rect ListRow(const GuiObj &list, Int vis);

// The group of windows of the layout file: a movable, resizable window with its title-bar
// buttons and two message-box buttons, a window of a higher level, and a dialog laid out by
// autoSize.
void CreateWindowGroup();
void DeleteWindowGroup();
// The form of value widgets of the layout file: check boxes, a slider driving a progress bar and
// three text lines, each given its call.
void CreateValueForm();
// The window "Scroll" of the layout file: a scrolled region of 40 rows of buttons and a
// free-standing slide bar, both saying their offsets.
void CreateScrollGroup();
// The window "Files" of the layout file: a list of 10,000 rows that sorts, selects and searches as typed, with a
// right-click menu. UpdateFileGroup runs every frame before the GUI's update: a right click on
// the list opens the menu, and a new first row is printed.
void CreateFileGroup();
void UpdateFileGroup();
void DeleteFileGroup();
// The window "Main" of the layout file: a menu bar File/Edit/View, a combo box of colours tinting a panel and three
// tab pages.
void CreateMainWindow();
void DeleteMainWindow();
// The window "Objects" of the layout file (GuiDemoObjects.cpp): an image object given a picture,
// a viewport given a lit, turning ball to draw, a custom object replaced by one of the demo's
// class and a text box.
void CreateObjectsWindow();
void DeleteObjectsWindow();
// The message boxes the GUI shows: "box TITLE shown" with the place "OK" of its button when one
// appears, "box TITLE closed" when it ends.
void SayMessageBoxes();
}  // namespace XN
