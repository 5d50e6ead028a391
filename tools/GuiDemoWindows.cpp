// The GUI demo's group of windows (GuiDemo.h), from the layout file (GuiDemoLayout.h). The window "Windows" (left bottom) moves by its title bar, resizes by its
// edges and shows its three title-bar buttons, the last of which hides it; it holds the buttons "Box", which asks for a message box on the GUI thread, and "Worker",
// which asks for one from a worker thread. The window "Front" has a higher level than the
// others, so it stays in front of them even when they hold the focus; "Dialog" (left bottom corner) was laid out by
// a Dialog's autoSize when the layout was built, with the buttons "Yes" and "No". Output lines besides GuiDemo.h's places:
//   button Box | Worker | Yes | No   those buttons pushed
//   box TITLE shown                  a message box appeared ("Message" asked by "Box", "Worker"
//                                    by "Worker"), followed by its button's "place OK ..."
//   box TITLE closed                 it ended
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/Window.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "thread/Thread.h"

namespace XN {
namespace {
Thread Worker;
struct SaidBox {
  const MsgBox *box;
  Str8 title;
};
Memc<SaidBox> BoxesSaid;

void AskHere(Ptr user) {
  SayPushed(user);
  GUI.msgBox(u"Message", u"Asked by the GUI thread.");
}

Bool AskFromWorker(Thread &) {
  GUI.msgBox(u"Worker", u"Asked from a worker thread.");
  return false;
}

void AskWorker(Ptr user) {
  SayPushed(user);
  Worker.create(AskFromWorker);
}

void WireButton(const char *name, void (*func)(Ptr)) {
  Button &b = static_cast<Button &>(Laid(FromUTF8(name), GO_BUTTON));
  b.funcSet(func, &b);
  Track(name, b);
}

Bool Said(const MsgBox *box) {
  for (const SaidBox &said : BoxesSaid)
    if (said.box == box) return true;
  return false;
}

Bool Open(const MsgBox *box) {
  const Memx<MsgBox> &boxes = GUI.msgBoxes();
  for (Int i = 0; i < boxes.elms(); i++)
    if (&boxes[i] == box) return true;
  return false;
}
}  // namespace

void CreateWindowGroup() {
  Window &windows = static_cast<Window &>(Laid(u"Windows", GO_WINDOW));
  Track("Windows", windows);
  Track("Close", windows.button[2]);
  WireButton("Box", AskHere);
  WireButton("Worker", AskWorker);
  WireButton("Yes", SayPushed);
  WireButton("No", SayPushed);
}

void DeleteWindowGroup() { Worker.del(); }

void SayMessageBoxes() {
  for (Int i = BoxesSaid.elms() - 1; i >= 0; i--)
    if (!Open(BoxesSaid[i].box)) {
      Say("box %s closed", static_cast<const char *>(BoxesSaid[i].title));
      BoxesSaid.remove(i);
    }
  const Memx<MsgBox> &boxes = GUI.msgBoxes();
  for (Int i = 0; i < boxes.elms(); i++) {
    const MsgBox &box = boxes[i];
    if (Said(&box) || box.buttons.elms() == 0 || !box.visibleFull()) continue;
    BoxesSaid.add(SaidBox{&box, UTF8(box.title)});
    const RectI ok = D.screenToPixelI(box.buttons[0].screenRect());
    Say("box %s shown", static_cast<const char *>(BoxesSaid[BoxesSaid.elms() - 1].title));
    Say("place OK %d %d %d %d", ok.min.x, ok.min.y, ok.max.x, ok.max.y);
  }
}
}  // namespace XN
