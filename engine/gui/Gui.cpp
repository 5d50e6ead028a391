#include "gui/Gui.h"

#include "graphics/DisplayUsers.h"
#include "services/Log.h"
#include "gui/FontPtr.h"
#include "gui/GuiSkin.h"
#include "gui/PanelImagePtr.h"
#include "gui/PanelPtr.h"
#include "gui/TextDraw.h"
#include "gui/TextStylePtr.h"
#include "image/ImagePtr.h"
#include "input/Mouse.h"

namespace XN {
GuiClass GUI;

namespace {
// The display's device brings the GUI's objects and takes them; after its stereo switch the
// mouse cursor is applied again.
struct GuiDisplayUsers final : DisplayUserCalls {
  void created() override { GUI.create(); }
  void deleting() override {
    GUI.del();
    // The released skin goes now, and with it what it alone held: panels, panel images and
    // pictures hold textures of the display's device. Text styles hold fonts, and fonts hold
    // page textures.
    GuiSkins.delayRemoveNow();
    Panels.delayRemoveNow();
    PanelImages.delayRemoveNow();
    ImageCache.delayRemoveNow();
    TextStyles.del();
    Fonts.del();
  }
  void stereoChanged() override { Mouse.updateCursor(); }
  void sizeChanged(Flt old_w, Flt old_h) override { GUI.resizeToScreen(old_w, old_h); }
};
constinit GuiDisplayUsers Users;
struct InstallUsers {
  InstallUsers() { DisplayUsers.use(&Users); }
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
}

void GuiClass::del() {
  desktops.del();
  DrawTextRectBuffersFree();
  skin.clear();
}

void GuiClass::resizeToScreen(Flt, Flt) {
  const Rect screen = Desktop::Screen();
  for (Int i = 0; i < desktops.elms(); i++) desktops[i].rectSet(screen);
}
}  // namespace XN
