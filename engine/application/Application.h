#pragma once
// The program-wide application object App: what the program sets in InitPre (name, flags word,
// callbacks), the state of the main window as the spine keeps it (active, minimised, modal
// loop, pending resize), the desktop's metrics, the process facts the log and the exit reports
// read, and the live-allocation counter. Its lifecycle: preCreate, create, loop and del, run by
// RunApplication (Run.h) around the program's callbacks (Program.h).
//
// Threads: everything here is the main thread's, except live_allocs (atomic, any thread), the
// exit callback (read by a fatal error on any thread) and calls (other threads use its Locked
// operations).
#include "application/SysWindow.h"
#include "services/AppFlags.h"
#include "base/Types.h"
#include "geometry/Rect.h"
#include "memory/Memory.h"
#include "string/Str.h"
#include "thread/CallQueue.h"

struct SDL_Surface;
struct SDL_Window;

namespace XN {
class GuiObj;
template <typename T> class Memc;

struct Application {
  // Placement of the window in the work area: x negative = left edge, 0 centred, positive =
  // right edge; y positive = top edge, 0 centred, negative = bottom edge.
  Int x = 0, y = 0;
  UInt flag = 0;  // application flags word, set by the program in InitPre
  // Primary language id choosing between the two texts of bilingual messages (Language.h):
  // the user's language from the process start on, English before.
  Int language = 9;

  // Program callbacks, each may be null.
  // A data block sent to the window (WindowSendData): from another instance, whose window is the
  // sender, or from this process (the sender is the own window).
  void (*receive_data)(CPtr data, Int size, SysWindow sender) = nullptr;
  void (*deactivate)() = nullptr;  // the application became inactive
  void (*activate)() = nullptr;    // the application became active
  // Files dropped on the window, at a screen position over a GUI object; its presence makes
  // the window accept files.
  void (*drop)(Memc<Str> &names, GuiObj *obj, const Vec2 &screen_pos) = nullptr;
  void (*quit)() = nullptr;                      // replaces the default reaction to a close request
  // The system is about to suspend (true) or has resumed (false) (PowerWatch.h).
  void (*power)(Bool suspend) = nullptr;
  void (*exit_callback)(CChar *text) = nullptr;  // last look at a fatal error's text

  Bool active = false;            // has the input focus and runs frames
  Bool activation_armed = false;  // the activate/deactivate callbacks may run
  Bool active_before_modal = false;
  // Modal loop: 0 none; in the tutorial 1 in one; in the editor 1 entered while inactive, 2
  // entered while active (made inactive), 3 entered with the modal-loop timer.
  Byte modal = 0;
  Bool window_minimized = false, window_maximized = false;  // from the last size change
  // The editor's window records the activation it was asked for (1 on, 0 off, -1 nothing) and
  // the main loop applies it after pumping.
  SByte wanted_activation = -1;
  Bool exit = false;         // ends the main loop
  Bool closed = false;       // delete has finished
  Bool delete_self = false;  // delete the executable file at the end of delete
  Bool elevated = false;     // the process runs as root
  Bool in_frame = false;     // the main loop runs one pass of frame work
  Byte stay_awake = 0;       // 0 off, 1 keep the system awake, 2 keep the display on
  Int timer_id = 0;          // the modal-loop timer, 0 when none
  UInt process_id = 0;       // this process
  UInt thread_id = 0;        // the main thread (the log tells it apart from the others)
  SDL_Window *window = nullptr;  // the main window
  UInt window_thread = 0;        // the thread that created the main window, 0 without one

  VecI2 window_pos{0, 0};       // top-left corner of the window on the desktop
  VecI2 windowed_size{0, 0};    // client size when not maximised
  // Client size of the last size change, applied by the main loop; not positive: none.
  VecI2 pending_resize{0, 0};
  VecI2 desktop_size{0, 0};     // size of the first display
  // Rectangles with max one past the last pixel: the first display's work area, and the frame
  // extents of the windowed and maximised window (left and top negative).
  RectI work_area{}, windowed_frame{}, maximized_frame{};

  // Full path of the running executable (ExecutablePath), set before the entry point by an
  // initialiser without a priority (the initialisers that run before it see it empty).
  Str exe_path;
  Str title;     // the application name, the window's title when it is created
  Str cmd_line;  // the command line without the program name
  // Functions queued for the main thread, run once per frame.
  static inline CallQueue calls;

  // Memory blocks allocated and not freed (Memory.h).
  static constexpr Int &live_allocs = LiveAllocs;

  constexpr Application() = default;

  Bool flagged(APP_FLAG f) const { return (flag & AppFlagBit(f)) != 0; }

  // The steps of RunApplication (Lifecycle.cpp, MainLoop.cpp).
  Bool preCreate();
  Bool create();
  Bool testInstance();
  void loop();
  // One pass of frame work without pumping or resize (the modal-loop timer runs it).
  void update();
  void del();

  // Stores the name; a window created later takes it as its title.
  void name(const Str &name) { title = name; }
  const Str &name() const { return title; }
  // Calls the quit callback when set, else ends the main loop.
  void close();
  // Activation and modal loops as the window reports them (Activation.cpp).
  void setActive(Bool on);
  void setModalLoop(Bool on);
  Bool inModalLoop() const { return modal != 0; }
  void stayAwake(Byte mode);
  Bool minimized() const { return window_minimized; }
  Bool maximized() const { return window_maximized; }
  // The rectangles of the display that holds the window (the first display without a window)
  // and the largest client sizes of a normal and of a maximised window on it.
  void monitorRects(RectI &full, RectI &work, VecI2 &max_normal, VecI2 &max_maximized) const;

  // The main window (MainWindow.cpp): created titled with the name; a failure stops the
  // program with "Can't create window".
  void windowCreate();
  void windowDel();
  // The window's icon: the surface is kept (owned) and given to the window, now or when it is
  // created; the previous one is freed, and so is the kept one when the window is deleted.
  // Images make such a surface with their icon builder. Null: no icon of our own.
  void icon(SDL_Surface *surface);
  // Brings the window to the front (another instance's through the channel; a minimised own
  // window is restored first); false when that could not be asked for.
  Bool windowActivate(SysWindow window);
  // The own window's opacity: 255 opaque, 0 clear; nothing for other windows.
  void windowAlpha(Byte alpha, SysWindow window);

  // Renames the executable's file to dest (a file there is replaced; the move may cross file
  // systems) and keeps dest as exe_path; false, with the path unchanged, when it fails.
  Bool renameSelf(const Str &dest);
  // Marks the executable for deletion at the end of delete.
  void deleteSelfAtExit() { delete_self = true; }
  // The step of delete before the leak report: when marked, removes the executable's file
  // (a running program's file may be removed on Linux; the process keeps its image). A
  // failure leaves the file in place silently.
  void deleteSelf();

 private:
  void activationChanged(Bool on);
  SDL_Surface *icon_ = nullptr;
};
extern constinit Application App;
}  // namespace XN
