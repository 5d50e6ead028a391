#pragma once
// The GUI object GUI: it runs the GUI. It owns the desktops and the deferred-call queue, keeps
// the pointers to the objects that hold the keyboard, the mouse, the wheel, the open menu and
// the current desktop, the GUI-wide settings, the cursor pictures, the default skin and three
// drawing callbacks the program may replace. A program that shows a GUI calls update once a
// frame from its state's update and draw from its state's draw; the overlay the frame draws
// after the state (descriptions, the input-method pop-up, the drag picture) is the GUI's too.
//
// create (called by Display::create) requires the default skin by skin_id from the "Gui Skin"
// cache: in the cache's default mode a missing skin stops the program with the cache's
// "Can't load Gui Skin ..." message; in its null-on-failure mode the GUI goes on without a skin.
// Missing pictures stay null. It creates one more desktop and makes it current.
// del (called by Display::del) deletes the desktops and the call queue, frees the line buffers
// of text drawing in rectangles and releases the skin and pictures; the display's deletion then
// removes them from their caches with the panels and panel images only they held, so that none
// outlives the device or the text styles and fonts the display deletes after it.
//
// Message boxes: any thread may ask for one (msgBox, through MsgBoxRequests.h's queue and its
// lock); update turns the waiting requests into boxes, holding lock first, then the queue's. A
// request equal to an open box (title, text and style) makes none. The by-id operations take
// lock; id 0 names no box.
//
// skin may also be set by hand to a skin that is no element of the cache (tests): it is then
// held without a reference. Main thread only, except that update and draw hold lock, so a
// callback run inside them may call them again.
#include "base/Variant.h"
#include "gui/Desktop.h"
#include "gui/GuiSkinPtr.h"
#include "gui/MsgBox.h"
#include "image/ImagePtr.h"
#include "memory/Memx.h"
#include "platform/UID.h"
#include "thread/CallQueue.h"
#include "thread/SyncLock.h"

namespace XN {
struct Touch;

class GuiClass {
 public:
  Bool window_fade = true;           // windows fade in and out; false shows or hides at once
  Bool msg_box_fade = false;         // message boxes fade in and out
  Flt window_fade_in_speed = 9;      // fade units per second
  Flt window_fade_out_speed = 6;
  Flt window_fade_scale = 0.85f;     // size of a faded-out window to its full size; 1 no zoom
  Flt desc_delay = 0.3f;             // seconds the mouse rests on an object before its description
  Flt vr_scale = 1, vr_depth = 0;    // the head-mounted display's GUI layer
  Flt click_volume = 1;
  // How near a resizable window's edge, inside or out, the mouse grabs it: kelvor_editor's
  // margin is a little wider.
  Flt window_edge_grab = EditorBuild() ? 0.011f : 0.01f;
  UID click_sound{};                 // zero: no click sound
  // The shadow of panels (GuiShadowImage), the drag picture, the window edge and corner cursors
  // and the list column resize cursor; each null when its file is missing.
  ImagePtr image_shadow, image_drag, image_resize_x, image_resize_y, image_resize_lb, image_resize_lt,
      image_resize_rt, image_resize_rb, image_resize_column;
  // The default skin; null: none (text drawn without a style draws nothing).
  GuiSkinPtr skin;
  // The default skin's file name (its UID): "bnalfqcmt064rc#g!0du3#w1".
  UID skin_id = DefaultSkinID();

  // Drawing callbacks (null: not drawn). draw_keyboard_highlight is called by focusable widgets
  // holding the keyboard focus; draw_description draws a description pop-up at pos (mouse: the
  // mouse's, placed below the cursor); draw_input_method the input method's pop-up of the
  // focused text line.
  void (*draw_keyboard_highlight)(GuiObj &obj, const Rect &screen_rect, GuiSkin *skin) = DrawKeyboardHighlight;
  void (*draw_description)(GuiObj &obj, const Vec2 &pos, CChar *text, Bool mouse) = DrawDescription;
  void (*draw_input_method)(GuiObj &obj) = DrawInputMethod;

  Bool dragging = false;      // a drag is under way
  Bool drag_started = false;  // its pointer has started to drag
  Char password_char = u'*';  // shown for each character of a password text line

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

  Flt desc_time = 0, touch_desc_time = 0;  // application time the pointer came to rest there
  Flt update_time = 0;                     // seconds the last update took
  Flt highlight_step = 0;                  // 14 x the frame time: windows' highlight fall per frame
  UInt drag_touch = 0;                     // engine id of the dragging touch; 0 the mouse
  Vec2 drag_start{0, 0};                   // screen position where the drag began
  Str drag_name;                           // carried by a named drag
  Str password_text;                       // masked text cache of a password text line
  Ptr drag_user = nullptr;                 // handed to the drag callbacks
  void (*drag_start_func)(Ptr user) = nullptr;   // once, when the drag starts moving
  void (*drag_cancel_func)(Ptr user) = nullptr;  // the drag ended without a drop (after it started)
  void (*drag_finish_func)(Ptr user, GuiObj *obj, const Vec2 &screen_pos) = nullptr;  // dropped on obj

  CallQueue calls;  // deferred calls, run by update after the desktops
  SyncLock lock;    // held by update and draw
  // Every desktop; del deletes them.
  Memx<Desktop> desktops{4};

  // Plays the click sound (UID, volume) in the effects group; null: clicks are silent.
  static void (*ClickSoundPlayer)(const UID &sound, Flt volume);

  static UID DefaultSkinID();

  void create();
  void del();
  // One frame of the GUI: input routing, object updates, deferred calls, descriptions, drag
  // and drop.
  void update();
  // The current desktop.
  void draw();
  // What the frame draws over the state: descriptions, the input-method pop-up and the drag
  // picture.
  void drawOverlay();
  // The object the current desktop's test finds at the screen position; null without one.
  GuiObj *objAt(const Vec2 &pos);
  // After the display's size changed (old_w, old_h: its former half sizes): every desktop spans
  // the new screen, its children told the old and new client rectangles. The display calls it
  // when both former sizes were above 0.
  void resizeToScreen(Flt old_w, Flt old_h);
  // Queues a call that update runs after the desktops; null is ignored.
  void addFuncCall(void (*func)(Ptr user), Ptr user);
  void addFuncCall(void (*func)());
  // The click sound at click_volume, once; nothing while click_sound is zero.
  void playClickSound();
  // Stores c and forgets password_text when it differs.
  void passwordChar(Char c);
  // The Tab key's focus step; true when the focus moved.
  Bool kbSwitch();

  // Drags: both forms first cancel a running drag. The named form carries name to the drop
  // (handed to the application's drop callback); the other calls finish on a drop over an
  // object, start once when the pointer starts dragging, cancel when a started drag ends
  // without a drop. touch: the dragging touch, null the mouse.
  void drag(const Str &name, Touch *touch = nullptr);
  void drag(void (*finish)(Ptr user, GuiObj *obj, const Vec2 &screen_pos), Ptr user, Touch *touch = nullptr,
            void (*start)(Ptr user) = nullptr, void (*cancel)(Ptr user) = nullptr);
  void dragCancel();
  // The dragging pointer's position; (0, 0) while not dragging.
  Vec2 dragPos() const;
  void drawDrag() const;

  // Asks for a message box; any thread. Equal requests waiting in the queue count once.
  void msgBox(const Str &title, const Str &text, const TextStylePtr &style = TextStylePtr());
  // The box with the id; for 0 or an unknown id a new empty box with that id.
  MsgBox *getMsgBox(Int id);
  // The last-created box with the id; null for 0 or none.
  MsgBox *findMsgBox(Int id);
  // As its "OK" button; fades it out; destroys it at once.
  void closeMsgBox(Int id);
  void fadeOutMsgBox(Int id);
  void delMsgBox(Int id);
  // Destroys a box the GUI keeps at once; nothing for any other.
  void removeMsgBox(MsgBox &box);
  // A kept box was hidden: it is destroyed after the desktops' update (and its own). forget drops
  // it from that list when it goes first.
  void endMsgBox(MsgBox &box);
  void forgetMsgBox(MsgBox &box);
  const Memx<MsgBox> &msgBoxes() const { return msg_boxes_; }

  // The default drawing callbacks.
  static void DrawKeyboardHighlight(GuiObj &obj, const Rect &screen_rect, GuiSkin *skin);
  static void DrawDescription(GuiObj &obj, const Vec2 &pos, CChar *text, Bool mouse);
  static void DrawInputMethod(GuiObj &obj);

 private:
  void routePointers();
  void descriptions();
  void updateDrag();
  void endDrag();
  void startDrag(Touch *touch);
  void drawDescriptions();
  void takeMsgBoxRequests();
  void destroyEndedMsgBoxes();
  MsgBox *lastMsgBox(Int id) const;

  // Declared after the desktops, so destroyed before them.
  Memc<MsgBox *> ended_boxes_;
  Memx<MsgBox> msg_boxes_{4};
};
extern GuiClass GUI;
}  // namespace XN
