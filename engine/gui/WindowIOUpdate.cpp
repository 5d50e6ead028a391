// The file dialog's keys and mouse, once per frame after the window's own update (WindowIO.h).
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/WindowIO.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
namespace {
// Whether a touch on obj was tapped (or double-tapped) this frame.
Bool Tapped(const GuiObj &obj, Bool twice) {
  for (const Touch &t : Touches)
    if (t.guiObj == &obj && (twice ? t.db() : t.tapped())) return true;
  return false;
}
}  // namespace

void WindowIO::update(const GuiPC &gpc) {
  // Taken before the window's update, which can move the cursor; the difference later tells a
  // newly chosen row from an unchanged one.
  const Int cursor_before = files.cur;
  Window::update(gpc);
  updateKeys(cursor_before);
}

void WindowIO::updateKeys(Int cursor_before) {
  const GuiKeyNumbers &keys = GuiKeys();
  const Bool prompt_active = GUI.window == &rename_prompt || GUI.window == &recycle_prompt.window ||
                             GUI.window == &overwrite_prompt.window;
  // The prompts are separate windows, but their keys are handled here, even while the dialog is
  // disabled. Enter on an empty rename line does nothing.
  if (GUI.window == &rename_prompt && Kb.bp(keys.enter) && rename_line.text.length()) {
    renameFinish();
  } else if (prompt_active && (Kb.bp(keys.escape) || Kb.bp(keys.back) || Ms.bp(2))) {
    Kb.eat(keys.escape);
    Kb.eat(keys.back);
    Ms.eat(2);
    closePrompts();
  }
  // Derived anew from the prompts' visibility, so the dialog is enabled again however a prompt was
  // hidden.
  disabledSet(rename_prompt.visible || recycle_prompt.window.visible || overwrite_prompt.window.visible);
  if (GUI.window != this || disabled) return;

  const Bool list_focus = GUI.kb == &files, over_list = GUI.ms_over == &files;
  if ((list_focus && Kb.bp(keys.backspace)) || (over_list && (Ms.bp(1) || Ms.bp(4)))) {
    Kb.eat(keys.backspace);
    Ms.eat(1);
    Ms.eat(4);
    if (mode == WINDOWIO_DIRECTORY) name.clear();
    goUp();
  } else if (Kb.bp(keys.f2)) {
    Kb.eat(keys.f2);
    renameStart();
  } else if (Kb.bp(keys.del) && GUI.kb != &name) {
    Kb.eat(keys.del);
    recycleStart();
  } else if (Kb.bp(keys.f4)) {
    Kb.eat(keys.f4);
    openInBrowser();
  }
  if (!visible || disabled) return;  // a step above may have closed the dialog or opened a prompt

  // Fetched only now because goUp rebuilds the entries, which would leave an earlier pointer
  // stale.
  const File *row = files.curData();
  const Bool folder_row = row && (row->type == WINDOWIO_DRIVE || row->type == WINDOWIO_FOLDER);
  if (mode == WINDOWIO_DIRECTORY) {
    // One click enters a folder here. The second press of a double-click is ignored, or it would
    // also enter whichever subfolder had appeared under the mouse.
    if (over_list && Ms.bp(0) && !Ms.bd(0) && row) {
      name.clear();
      enterFolder(row->name);
    } else if (list_focus && Kb.bp(keys.enter)) {
      if (const File *p = row ? row : files.visToData(files.pressed)) {
        // Without this, the Enter test below would run okAction at once and close the dialog.
        Kb.eat(keys.enter);
        Kb.eat(keys.enter);
        name.clear();
        enterFolder(p->name);
      }
    } else if (row && Tapped(files, false)) {
      name.clear();
      enterFolder(row->name);
    }
    if (Kb.bp(keys.enter)) {
      Kb.eat(keys.enter);
      Kb.eat(keys.enter);
      okAction();
    }
    return;
  }
  const Int file_type = folders_as_files ? WINDOWIO_FOLDER_FILE : WINDOWIO_FILE;
  // Only a cursor move copies the row's name, so text typed afterwards is not overwritten in the
  // next frame.
  if (files.cur != cursor_before && row && row->type == file_type) name.set(row->name);
  const Bool list_enter = list_focus && Kb.bp(keys.enter), list_double = (over_list && Ms.bd(0)) || Tapped(files, true);
  // Folders offered as files are not folder rows, so they fall through to okAction and get loaded
  // or saved instead of entered.
  if ((list_enter || list_double) && folder_row) {
    Kb.eat(keys.enter);
    Kb.eat(keys.enter);
    Ms.eat(0);
    enterFolder(row->name);
  } else if (Kb.bp(keys.enter) || (list_double && row)) {
    okAction();
  }
}
}  // namespace XN
