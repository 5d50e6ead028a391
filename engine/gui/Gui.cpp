#include "gui/Gui.h"

#include "application/GlobalCaches.h"
#include "application/Log.h"
#include "gui/TextDraw.h"

namespace XN {
GuiClass GUI;

namespace {
// Releases the skin's counted reference (nothing for a skin that is no element of the cache).
void GuiSkinRelease(GuiSkin *&skin) {
  if (_Cache *skins = GlobalCacheObject(CACHE_GUI_SKIN)) skins->decRef(skin);
  skin = nullptr;
}
}  // namespace

UID GuiClass::DefaultSkinID() {
  UID id;
  id.i[0] = 0xD98CAF40, id.i[1] = 0x4006DEBF, id.i[2] = 0x229D3F84, id.i[3] = 0x2FAB95E9;
  return id;
}

void GuiClass::create() {
  if (LogFlag) LogLine(u"GUI.create");
  _Cache *skins = GlobalCacheObject(CACHE_GUI_SKIN);
  if (!skins) return;
  GuiSkin *loaded = static_cast<GuiSkin *>(skins->require(skin_id, nullptr, true));
  GuiSkinRelease(skin);
  skin = loaded;
}

void GuiClass::del() {
  DrawTextRectBuffersFree();
  GuiSkinRelease(skin);
}
}  // namespace XN
