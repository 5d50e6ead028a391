#include "gui/Gui.h"

#include "graphics/Display.h"
#include "graphics/DisplayUsers.h"
#include "graphics/VR.h"
#include "services/Log.h"
#include "gui/FontPtr.h"
#include "gui/GuiOverlay.h"
#include "gui/GuiShadow.h"
#include "gui/GuiSkin.h"
#include "gui/Menu.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "gui/Region.h"
#include "gui/TextDraw.h"
#include "gui/TextStylePtr.h"
#include "input/GuiPointer.h"
#include "input/GuiTouch.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "sound/SoundPlay.h"

namespace XN {
GuiClass GUI;

void (*GuiClass::ClickSoundPlayer)(const UID &sound, Flt volume) = [](const UID &sound, Flt volume) {
  SoundPlay(sound, volume, SOUND_GROUP_FX, 1);
};

namespace {
// The display's device brings the GUI's objects and takes them; after its stereo switch the
// mouse cursor is applied again, after a refresh of its window sizes the cursor's clip.
struct GuiDisplayUsers final : DisplayUserCalls {
  void created() override { GUI.create(); }
  void deleting() override {
    GUI.del();
    // The released skin and pictures go now, and with them what they alone held: panels, panel
    // images and pictures hold textures of the display's device. Text styles hold fonts, and
    // fonts hold page textures.
    GuiSkins.delayRemoveNow();
    Panels.delayRemoveNow();
    PanelImages.delayRemoveNow();
    ImageCache.delayRemoveNow();
    TextStyles.del();
    Fonts.del();
  }
  void stereoChanged() override { Mouse.updateCursor(); }
  void sizeChanged(Flt old_w, Flt old_h) override { GUI.resizeToScreen(old_w, old_h); }
  void windowRefreshed() override { Mouse.clipApply(); }
};
constinit GuiDisplayUsers Users;

// What touches ask the GUI: the pointer it follows is the dragging touch; the nearest region
// around an object that can scroll, its bars and corner button; the object under the mouse.
struct GuiTouchAnswers final : GuiTouchCalls {
  UInt followedPointer() override { return GUI.dragging ? GUI.drag_touch : 0; }
  GuiObj *scrollRegion(GuiObj *obj) override {
    for (; obj; obj = obj->parent)
      if (Region *region = obj->type == GO_REGION ? dynamic_cast<Region *>(obj) : nullptr)
        if (region->slidebar[0].usable || region->slidebar[1].usable) return region;
    return nullptr;
  }
  Bool inSlideBar(GuiObj *region, GuiObj *obj, Int axis) override {
    const Region *r = dynamic_cast<Region *>(region);
    return r && (axis == 0 || axis == 1) && r->slidebar[axis].contains(obj);
  }
  Bool isCornerButton(GuiObj *region, GuiObj *obj) override {
    const Region *r = dynamic_cast<Region *>(region);
    return r && obj == &r->view;
  }
  Int type(GuiObj *obj) override { return obj ? obj->type : 0; }
  void scroll(GuiObj *region, Int axis, Flt delta, Bool immediate) override {
    if (Region *r = dynamic_cast<Region *>(region))
      if (axis == 0 || axis == 1) r->slidebar[axis].scroll(delta, immediate);
  }
  void mouseObject(GuiObj *obj) override { GUI.ms_over = obj; }
};
GuiTouchAnswers TouchAnswers;

GuiObj *FindObj(const Vec2 &pos) { return GUI.objAt(pos); }
void DrawOverlay() { GUI.drawOverlay(); }
// Text lines and boxes take text.
Bool GuiFocusTakesText() { return GuiObj::Is(GUI.kb, GO_TEXTLINE) || GuiObj::Is(GUI.kb, GO_TEXTBOX); }

struct InstallUsers {
  InstallUsers() {
    DisplayUsers.use(&Users);
    GuiObjFinderSet(FindObj);
    GuiOverlaySet(DrawOverlay);
    GuiTouchUse(&TouchAnswers);
    KeyboardClass::TextFocusSet(GuiFocusTakesText);
  }
} Install;
}  // namespace

UID GuiClass::DefaultSkinID() {
  UID id;
  id.i[0] = 0xD98CAF40, id.i[1] = 0x4006DEBF, id.i[2] = 0x229D3F84, id.i[3] = 0x2FAB95E9;
  return id;
}

void GuiClass::create() {
  if (LogFlag) LogLine(u"GUI.create");
  skin.require(skin_id);
  image_shadow.get(u"Gui/shadow.gfx");
  image_drag.get(u"Gui/drag.gfx");
  image_resize_x.get(u"Gui/resize_x.gfx");
  image_resize_y.get(u"Gui/resize_y.gfx");
  image_resize_lb.get(u"Gui/resize_ru.gfx");
  image_resize_rt = image_resize_lb;
  image_resize_lt.get(u"Gui/resize_rd.gfx");
  image_resize_rb = image_resize_lt;
  image_resize_column.get(u"Gui/resize_column.gfx");
  GuiShadowImage = image_shadow.get();
  VR.guiDraw = [] { GUI.draw(); };  // the normal GUI of a VR frame without a GUI image
  desktops.New().activate();
}

void GuiClass::del() {
  VR.guiDraw = nullptr;
  ended_boxes_.del();
  msg_boxes_.del();
  desktops.del();
  calls.del();
  DrawTextRectBuffersFree();
  skin.clear();
  GuiShadowImage = nullptr;
  for (ImagePtr *image : {&image_shadow, &image_drag, &image_resize_x, &image_resize_y, &image_resize_lb, &image_resize_lt,
                          &image_resize_rt, &image_resize_rb, &image_resize_column})
    image->clear();
}

GuiObj *GuiClass::objAt(const Vec2 &pos) {
  GuiObj *wheel_obj = nullptr;
  return desktop ? desktop->test(GuiPC(), pos, wheel_obj) : nullptr;
}

void GuiClass::resizeToScreen(Flt old_w, Flt) {
  const Rect screen = Desktop::Screen();
  for (Int i = 0; i < desktops.elms(); i++) desktops[i].rectSet(screen);
  // A menu opened from a bar lying on a desktop keeps its distance from the left screen edge.
  if (Menu *open = old_w > 0 && GuiObj::Is(menu, GO_MENU) ? dynamic_cast<Menu *>(menu) : nullptr)
    if (GuiObj::Is(open->owner, GO_MENU_BAR) && GuiObj::Is(open->owner->parent, GO_DESKTOP)) open->move(Vec2(old_w - D.w, 0));
}

void GuiClass::addFuncCall(void (*func)(Ptr user), Ptr user) { calls.add(func, user); }
void GuiClass::addFuncCall(void (*func)()) { calls.add(func); }

void GuiClass::playClickSound() {
  if (click_sound.valid() && ClickSoundPlayer) ClickSoundPlayer(click_sound, click_volume);
}

void GuiClass::passwordChar(Char c) {
  if (password_char == c) return;
  password_char = c;
  password_text.clear();
}
}  // namespace XN
