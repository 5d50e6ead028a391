// The GUI demo's group of windows (GuiDemo.h). The window "Windows" (left bottom) moves by its
// title bar, resizes by its edges and shows its three title-bar buttons, the last of which hides
// it; it holds the buttons "Box", which asks for a message box on the GUI thread, and "Worker",
// which asks for one from a worker thread. The window "Front" has a higher level than the
// others, so it stays in front of them even when they hold the focus; "Dialog" is laid out by
// autoSize with the buttons "Yes" and "No". Output lines besides GuiDemo.h's places:
//   button Box | Worker | Yes | No   those buttons pushed
//   box TITLE shown                  a message box appeared ("Message" asked by "Box", "Worker"
//                                    by "Worker"), followed by its button's "place OK ..."
//   box TITLE closed                 it ended
#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Dialog.h"
#include "gui/Gui.h"
#include "gui/Text.h"
#include "gui/TextSplit.h"
#include "gui/Window.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "thread/Thread.h"

namespace XN {
namespace {
Window Windows, Front;
Text FrontText;
Dialog DemoDialog;
Button BoxButton, WorkerButton;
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

void AddButton(Button &b, const Str &caption, void (*func)(Ptr), const Rect &rect, const char *name) {
  b.create(caption);
  b.rect = rect;
  b.funcSet(func, &b);
  Windows += b;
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
  MakeWindow(Windows, u"Windows", Rect(Vec2(-GuiDemoOthersHalfW + 0.03f, -D.h + 0.2f), Vec2(-0.55f, -0.05f)));
  Windows.flags = WIN_MOVABLE | WIN_RESIZABLE;
  for (Button &b : Windows.button) b.visible = true;
  Windows.rectSet(Windows.rect);
  Track("Windows", Windows);
  Track("Close", Windows.button[2]);
  AddButton(BoxButton, u"Box", AskHere, Rect(Vec2(0.05f, -0.15f), Vec2(0.35f, -0.05f)), "Box");
  AddButton(WorkerButton, u"Worker", AskWorker, Rect(Vec2(0.05f, -0.3f), Vec2(0.35f, -0.2f)), "Worker");

  MakeWindow(Front, u"Front", Rect(Vec2(-0.4f, -D.h + 0.03f), Vec2(0.29f, -0.55f)));
  Front.levelSet(1);
  FrontText.create(u"A window of level 1: in front of the others.");
  FrontText.auto_line = WRAP_WORDS;
  FrontText.rect = Rect(Vec2(0.03f, -0.3f), Vec2(Front.clientSize().x - 0.03f, -0.03f));
  Front += FrontText;

  Str names[] = {u"Yes", u"No"};
  DemoDialog.create(u"Dialog", u"A dialog laid out to its text and its buttons by autoSize.", Memp<Str>(names, 2));
  for (Int i = 0; i < DemoDialog.buttons.elms(); i++) DemoDialog.buttons[i].funcSet(SayPushed, &DemoDialog.buttons[i]);
  *GUI.desktop += DemoDialog;
  DemoDialog.move(Vec2(-GuiDemoOthersHalfW + OthersShift + 0.03f - DemoDialog.rect.min.x, -D.h + 0.03f - DemoDialog.rect.min.y));
}

void DeleteWindowGroup() {
  Worker.del();
  DemoDialog.del();
  FrontText.del();
  Front.del();
  BoxButton.del();
  WorkerButton.del();
  Windows.del();
}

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
