#include "gui/Gui.h"

#include "services/Log.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"

namespace XN {
GuiClass GUI;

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
  DrawTextRectBuffersFree();
  skin.clear();
}
}  // namespace XN
