#pragma once
// The application flags word's bits (Application::flag), which layers below the application
// read through ProcessCalls::flagged.
#include "base/Types.h"

namespace XN {
// Bits of the application flags word, in the tutorial's layout. The editor's word has no
// exclusive-mouse bit, so there every bit from 0x1000 up sits one bit lower; AppFlagBit gives
// the bit of the running program.
enum APP_FLAG : UInt {
  APP_NO_TITLE_BAR = 0x1,          // a window without caption
  APP_NO_CLOSE = 0x2,              // close requests are ignored
  APP_MINIMIZABLE = 0x4,           // minimise box
  APP_MAXIMIZABLE = 0x8,           // maximise box
  APP_RESIZABLE = 0x10,            // resizable frame
  APP_HIDDEN = 0x20,               // the window is created hidden and never starts maximised
  APP_FULL_TOGGLE = 0x40,          // Alt+Enter toggles full-screen mode
  APP_WORK_IN_BACKGROUND = 0x80,   // frames continue while inactive
  APP_ONE_INSTANCE = 0x100,        // another running instance of the executable ends start-up
  APP_WAIT_FOR_OTHERS = 0x200,     // wait for other instances to end first (wins over 0x100)
  APP_KEYBOARD_FOREGROUND = 0x400, // the keyboard reads only in the foreground
  APP_EXCLUSIVE_MOUSE = 0x800,     // the mouse is held exclusively while active (tutorial only)
  APP_MEMORY_LEAKS = 0x1000,       // report leaked allocations at exit
  APP_MODAL_TIMER = 0x2000,        // frames go on during modal loops (10 ms timer)
  APP_FULL_SCREEN_WINDOW = 0x4000, // full screen by a desktop mode change on a window
  APP_CREATE_NOTHING = 0x400000,   // start-up ends at the create step
  APP_BREAKPOINT_ON_ERROR = 0x800000,  // a fatal error breaks into an attached debugger
  APP_CALLSTACK_ON_ERROR = 0x1000000,  // a fatal error appends the call stack to its text
  APP_VR = 0x2000000,                  // the head-mounted display front-end starts (graphics/VR.h)
};
// The flag's bit in the running program's word; 0 when that program has no such bit.
UInt AppFlagBit(APP_FLAG flag);
}  // namespace XN
