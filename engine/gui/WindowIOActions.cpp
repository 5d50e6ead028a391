// The file dialog's steps: OK in its three modes, the save step with the overwrite prompt,
// entering and leaving folders, creating a folder, rename, recycle and explore (WindowIO.h).
#include "file/FileChange.h"
#include "file/FileInfo.h"
#include "file/FileRecycle.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/WindowIO.h"
#include "gui/WindowIOPaths.h"
#include "gui/WindowIORename.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/PathSplit.h"
#include "platform/ShellRun.h"
#include "services/Language.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
// Consumes the Enter press so that later key tests in the same frame, such as those in updateKeys,
// do not act on it again.
void EatEnter() {
  Kb.eat(GuiKeys().enter);
  Kb.eat(GuiKeys().enter);
}
// The row of rows whose name is name (case-insensitive), as a visible index; -1 when none.
Int RowNamed(const _List &list, const Memc<WindowIOFile> &rows, const Str &name) {
  for (Int i = 0; i < rows.elms(); i++)
    if (!Compare(rows[i].name, name)) return list.absToVis(i);
  return -1;
}
}  // namespace

// The closing separator matters: SubPathUp refuses a sub path without one. Row "old" under "maps\"
// gives "maps\old\".
void WindowIO::enterFolder(const Str &row_name) {
  sub = sub + row_name;
  sub.tailSlash(true);
  refresh();
  files.scrollTo(0, true);
}

void WindowIO::goUp() {
  Str last;
  // Fails on an empty sub, so going up stops at the root. From "maps\old\", sub becomes "maps\"
  // and last "old", whose row then gets the cursor.
  if (!SubPathUp(sub, last)) return;
  refresh();
  const Int row = RowNamed(files, entries, last);
  if (row >= 0) {
    files.cur = row;
    files.scrollTo(row, true);
  }
}

void WindowIO::okAction() {
  Str params;
  const Str path = SplitNameParams(fullName(name.text), params);
  // An empty path means the name was refused, for instance for leaving the root; the dialog stays
  // open.
  if (!path.length()) return;
  if (mode == WINDOWIO_DIRECTORY) {
    if (load_func) load_func(path, user);
    hide();
    return;
  }
  FileInfo info;
  if (info.getDisk(path) && (info.type == FILE_KIND_DRIVE || info.type == FILE_KIND_FOLDER) &&
      !(folders_as_files && HasListedExtension(path, exts))) {
    EatEnter();
    Ms.eat(0);
    sub = SkipStart(Str(path).tailSlash(true), root);
    refresh();
    files.scrollTo(0, true);
    name.clear();
    return;
  }
  EatEnter();
  // The parameters are already split off, so the extension lands on the name: with ".img" listed
  // and rule 2, "a?x=1" gives the file "a.img" and params "?x=1".
  const Str file = WithExtension(path, exts, ext_rule);
  if (mode == WINDOWIO_SAVE) {
    // True means the save is done or the overwrite prompt is open; hiding here would take the
    // dialog away from behind the prompt.
    if (saveStep(file)) return;
  } else {
    QuickPathRecentAdd(PathParent(file));
    if (load_func) load_func(file + params, user);
  }
  hide();
}

Bool WindowIO::saveStep(const Str &path) {
  if (!save_func) return false;
  // Held in a member because the prompt is answered in a later frame. Rename and recycle share it,
  // which works because an open prompt disables the dialog.
  target = path;
  CreateFolders(PathParent(path));
  if (!FileExistsOnDisk(path)) {
    commitSave();
    return true;
  }
  overwrite_prompt.window.setTitle(LanguageText(Str(u"Overwrite \""), LANG_POLISH, Str(u"Nadpisz \"")) +
                                   PathBaseName(path) + u"\"");
  openPrompt(overwrite_prompt.window, &overwrite_prompt.yes);
  return true;
}

void WindowIO::commitSave() {
  QuickPathRecentAdd(PathParent(target));
  if (save_func) save_func(target, user);
  overwrite_prompt.window.hide();
  enabled(true);
  hide();
}

void WindowIO::openPrompt(Window &prompt, Button *focus) {
  prompt.activate();
  if (focus) focus->kbSet();
  disabledSet(true);
}

void WindowIO::closePrompts() {
  rename_prompt.hide();
  recycle_prompt.window.hide();
  overwrite_prompt.window.hide();
  enabled(true);
  // Backspace goes up only while the list has the keyboard focus, so the focus returns there.
  files.activate();
}

void WindowIO::createFolder() {
  if (!name.text.length()) {
    GUI.msgBox(u"Information", u"Please first enter the folder name in the textline.");
    return;
  }
  Str params;
  const Str path = SplitNameParams(fullName(name.text), params);
  if (!path.length() || !CreateFolders(path)) return;
  sub = SkipStart(Str(path).tailSlash(true), root);
  refresh();
  name.clear();
}

void WindowIO::renameStart() {
  const File *row = files.curData();
  if (!row || row->type == WINDOWIO_DRIVE) return;
  target = root + sub + row->name;
  rename_prompt.setTitle(LanguageText(Str(u"Rename \""), LANG_POLISH, Str(u"Zmień nazwę \"")) + row->name + u"\"");
  openPrompt(rename_prompt, nullptr);
  rename_line.set(row->name);
  rename_line.activate();
  rename_line.selectNoExt();
}

void WindowIO::renameFinish() {
  // closePrompts enables the dialog and focuses the list, so updateKeys, going on in the same
  // frame, would take an uneaten Enter as OK or as entering a folder.
  EatEnter();
  const Str new_name = rename_line.text;
  if (WindowIORename(target, fullName(new_name))) {
    refresh();
    // The refresh rebuilt the rows, so the cursor is found again by name. There may be no such
    // row, for example when the new name lost its listed extension.
    const Int row = RowNamed(files, entries, new_name);
    if (row >= 0) files.cur = row;
  }
  closePrompts();
}

void WindowIO::recycleStart() {
  const File *row = files.curData();
  if (!row || row->type == WINDOWIO_DRIVE) return;
  target = root + sub + row->name;
  recycle_prompt.window.setTitle(
      LanguageText(Str(u"Move to Recycle Bin \""), LANG_POLISH, Str(u"Przenieś do Kosza \"")) + row->name + u"\"");
  openPrompt(recycle_prompt.window, &recycle_prompt.yes);
}

void WindowIO::recycleFinish() {
  if (FileRecycle(target, true)) {
    name.clear();
    refresh();
  }
  closePrompts();
}

void WindowIO::openInBrowser() {
  const Str folder = root + sub;
  if (folder.length()) Run(folder);
}
}  // namespace XN
