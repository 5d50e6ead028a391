#pragma once
// The editor program kelvor_editor: its start-up hooks (InitPre, Init), its state record
// (Update, Draw), the display-mode hook and its globals: the main window (BuildAreasWin.h), the
// link to the world editor and the countdown of the link's next try.
//
// Start-up: InitPre deletes the last log, runs INIT (the object-type enumeration registered,
// "Bin/Engine.pak" added, the data folder "Data/" set), keeps frames going while inactive, gives
// the window a sizing border, reports leaks at exit and names the application "Kelvor". Init
// makes the main window over the whole screen (which tries the link once). Every frame: the lines
// of the steps done in the frame before (StepLines.h), the GUI's update (the main window's with
// it); every 10 seconds of frame time, while the link is down, a
// new try (Build enabled and the materials loaded when it connects, else Build disabled); Escape
// ends the program in that frame. Draw clears to opaque black and draws the GUI.
//
// Failure: a missing "Bin/Engine.pak" stops the program with the archive set's message. Main
// thread only.
#include "BuildAreasWin.h"
#include "EditorInterface.h"
#include "application/State.h"
#include "base/Types.h"
#include "cache/Enum.h"

namespace Editor {
inline constexpr XN::Flt ReconnectSeconds = 10;
// The application flags of InitPre: frames while inactive, a sizing border, the leak report.
XN::UInt EditorAppFlags();

extern BuildAreasWin MainWindow;
extern XN::EditorInterface Link;
extern XN::Flt ReconnectCountdown;

// The set-up shared by the program and its tools: the object types registered, then with pak
// "Bin/Engine.pak" added and with data_path the data folder set to "Data/".
void INIT(XN::Bool pak, XN::Bool data_path);
// ObjTypeEnum (world/ObjTypeEnum.h) as "OBJ_TYPE" with "OBJ_CHR", "OBJ_ITEM",
// "OBJ_LIGHT_POINT" and "OBJ_PARTICLES".
void RegisterObjTypeEnum();

void InitPre();
XN::Bool Init();
void Shut();
XN::Bool Update();
void Draw();
// The main window made again over the new screen (its modules and points kept).
void DisplayModeChanged();

inline constexpr XN::State StateRecord{Draw, Update, nullptr, nullptr};
}  // namespace Editor
