/*
 * Holds the editor's global objects and the hooks that start it and run its frames. Set-up
 * registers the object types and the data sources before the main window is made. From then on
 * Update drives the GUI and counts frame time down to the next link check, handing the outcome of
 * a new try to the main window, while Draw only paints.
 */
#include "EditorProgram.h"

#include "StepLines.h"
#include "application/Application.h"
#include "file/PakSet.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "input/Keyboard.h"
#include "platform/DataPath.h"
#include "services/AppFlags.h"
#include "services/Log.h"
#include "services/Time.h"
#include "world/ObjTypeEnum.h"

using namespace XN;

namespace Editor {
// In the order they are built (the main window first, the link last) and destroyed backwards.
BuildAreasWin MainWindow;
EditorInterface Link;
Flt ReconnectCountdown = ReconnectSeconds;

UInt EditorAppFlags() {
  return AppFlagBit(APP_WORK_IN_BACKGROUND) | AppFlagBit(APP_RESIZABLE) | AppFlagBit(APP_MEMORY_LEAKS);
}

void RegisterObjTypeEnum() {
  struct Element {
    CChar8 *name;
    UInt id[4];
  };
  static constexpr Element Elements[] = {
      {"OBJ_CHR", {0xC953E550, 0x44FAD92D, 0x566B77B6, 0x82C3E121}},
      {"OBJ_ITEM", {0x504EB7CF, 0x4BB62D77, 0xD9C8EF9F, 0xE52CC59C}},
      {"OBJ_LIGHT_POINT", {0xD71D0C31, 0x42A4377D, 0x226CF297, 0xED5AB0CF}},
      {"OBJ_PARTICLES", {0xA23B0391, 0x49258823, 0xAA07F387, 0xC6B090F9}},
  };
  EnumElm elements[4];
  for (Int i = 0; i < 4; i++) {
    elements[i].setName(Elements[i].name);
    // The four words are copied in order, so their order in the table is part of the id.
    for (Int w = 0; w < 4; w++) elements[i].id.i[w] = Elements[i].id[w];
  }
  ObjTypeEnum.create(u"OBJ_TYPE", Memp<EnumElm>(elements, 4));
}

void INIT(Bool pak, Bool data_path) {
  App.name(u"Kelvor editor");
  RegisterObjTypeEnum();
  if (pak) Paks.add(u"Bin/Engine.pak");
  if (data_path) DataPathSet(u"Data/");
}

void InitPre() {
  LogFileDelete();
  INIT(true, true);
  App.flag |= EditorAppFlags();
  // Replaces the name given by INIT, which callers that run INIT alone keep.
  App.name(u"Kelvor");
}

namespace {
void EditorSizeChanged(Flt, Flt) { DisplayModeChanged(); }
}  // namespace

Bool Init() {
  D.sizeChangedCallback = EditorSizeChanged;
  MainWindow.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
  *GUI.desktop += MainWindow;
  return true;
}

void DisplayModeChanged() {
  MainWindow.create(Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)));
  *GUI.desktop += MainWindow;
}

void Shut() {}

Bool Update() {
  LogStepsDone();  // the steps of the last frame, now drawn
  GUI.update();
  // Tested before it is stored: with 0.01 s left and a frame of 0.016 s, left is -0.006, so the
  // link is checked and the countdown starts again at 10.
  const Flt left = ReconnectCountdown - Flt(Time.delta);
  if (left < 0) {
    if (!Link.connected()) {
      Str message;  // dropped: the disabled "Build" tells
      // The -1 selects connect's own limit of 1000 ms, and this frame waits for as long as the try
      // takes.
      MainWindow.linkTried(Link.connect(message, -1));
    }
    ReconnectCountdown = ReconnectSeconds;
  } else {
    ReconnectCountdown = left;
  }
  return !Kb.bp(GuiKeys().escape);
}

void Draw() {
  D.clear(Color(0, 0, 0, 255));
  GUI.draw();
}
}  // namespace Editor
