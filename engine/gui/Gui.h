#pragma once
// The GUI object GUI, so far in least form: the default skin that text drawing and text styles
// read, loaded when the display is created and released when it is deleted, the desktops it
// owns, kept spanning the screen as the display's size changes, and the pointers to the objects
// that hold the keyboard, the mouse, the wheel, the open menu and the current desktop. The GUI's
// update and draw come later.
//
// create (called by Display::create) requires the default skin by skin_id from the "Gui Skin"
// cache: in the cache's default mode a missing skin stops the program with the cache's
// "Can't load Gui Skin ..." message; in its null-on-failure mode the GUI goes on without a skin.
// del (called by Display::del) frees the line buffers of text drawing in rectangles and
// releases the skin; the display's deletion then removes it from its cache with the panels,
// panel images and pictures only it held, so that none outlives the device or the text styles
// and fonts the display deletes after it.
//
// skin may also be set by hand to a skin that is no element of the cache (tests): it is then
// held without a reference. Main thread only.
#include "gui/Desktop.h"
#include "gui/GuiSkinPtr.h"
#include "memory/Memx.h"
#include "platform/UID.h"

namespace XN {

class GuiClass {
 public:
  // The default skin; null: none (text drawn without a style draws nothing).
  GuiSkinPtr skin;
  // The default skin's file name (its UID): "bnalfqcmt064rc#g!0du3#w1".
  UID skin_id = DefaultSkinID();

  // Focus pointers, none owning, all null at first. The object code keeps them pointing only at
  // created objects inside the tree: an object that leaves it (deactivated, hidden, deleted)
  // takes every pointer that refers to it or to anything under it along.
  GuiObj *kb = nullptr;              // the keyboard focus
  GuiObj *ms = nullptr;              // receives the mouse; follows ms_over while no button is held
  GuiObj *ms_over = nullptr;         // under the mouse in this frame
  GuiObj *wheel = nullptr;           // receives the mouse wheel in this frame
  GuiObj *desktop = nullptr;         // the current desktop: the only one drawn and hit
  GuiObj *window = nullptr;          // the window holding kb: the first Window from kb up
  GuiObj *ms_window = nullptr;       // the window under the mouse: the first Window from ms_over up
  GuiObj *menubar_window = nullptr;  // the nearest window above kb whose client list holds a menu bar
  GuiObj *menu = nullptr;            // the open menu
  GuiObj *desc_obj = nullptr;        // whose description the mouse asks for
  GuiObj *touch_desc_obj = nullptr;  // whose description a hovering touch asks for

  // Every desktop; del deletes them.
  Memx<Desktop> desktops{4};

  static UID DefaultSkinID();

  void create();
  void del();
  // After the display's size changed (old_w, old_h: its former half sizes): every desktop spans
  // the new screen, its children told the old and new client rectangles. The display calls it
  // when both former sizes were above 0.
  void resizeToScreen(Flt old_w, Flt old_h);
};
extern GuiClass GUI;
}  // namespace XN
