#pragma once
// WindowIO: the engine's file dialog. It browses the disk inside a root folder, lists folders and
// the files of a set of extensions, and hands the chosen path to a load or a save callback. It
// also selects folders (directory mode), creates folders, renames entries (never over another
// one, WindowIORename.h), moves them to the user's trash (FileRecycle), opens the shown folder in
// the desktop's file browser (Run), asks before overwriting, and offers quick paths, favourites
// and recent folders (QPS, QuickPathSelector.h). Paths are the engine's: '\' joins, a trailing
// '\' on folders (WindowIOPaths.h); a typed name never leaves the root.
//
// Keys while the dialog is active and enabled: Backspace (or the right or fifth mouse button
// over the list) goes up, F2 renames the cursor row, Delete (unless the name line has the focus,
// where it edits the text) moves it to the trash, F4 opens the folder, Enter runs OK. Escape,
// the browser-back key or the middle button close a prompt. Texts in English and Polish
// (LanguageText). Created hidden on the current desktop; the three prompts are windows of their
// own on the desktop, one level above the dialog, and disable it while one shows. GUI thread.
#include "gui/Button.h"
#include "gui/ClosableWindow.h"
#include "gui/List.h"
#include "gui/QuickPathSelector.h"
#include "gui/Region.h"
#include "gui/Text.h"
#include "gui/TextLine.h"
#include "gui/WindowIOFolder.h"

namespace XN {
enum WINDOWIO_MODE : Int {
  WINDOWIO_LOAD,
  WINDOWIO_SAVE,
  WINDOWIO_DIRECTORY,  // selecting a folder: the load callback gets it
};

class WindowIO : public ClosableWindow {
 public:
  using File = WindowIOFile;
  using Callback = void (*)(const Str &name, Ptr user);

  // The quick-path selector bound to its dialog: the current folder is root + sub path; a choice
  // empties the root and shows the folder as the sub path.
  class QPS : public QuickPathSelector {
   public:
    WindowIO *io = nullptr;
    Str getPath() override;
    void setPath(const Str &path) override;
  };

  // A prompt: a window with a question and "Yes" / "No" buttons.
  struct Prompt {
    Window window;
    Text text;
    Button yes, no;
  };

  Int title_style = 2;  // 0 no path, 1 the sub path, 2 the folder less the data folder
  Int ext_rule = 2;     // WithExtension's rule
  Int mode = WINDOWIO_LOAD;
  Bool folders_as_files = false;  // folders with a listed extension are the files
  Flt margin = 0.06f;
  Ptr user = nullptr;
  Callback load_func = nullptr, save_func = nullptr;
  Str ext_text, ext_desc, root, sub, target;
  Mems<Str> exts;  // each with its leading '.'
  Memc<File> entries;

  Button ok, cancel, create_dir, up, rename, remove, explore;
  TextLine name;
  Region region;
  List<File> files;
  QPS qps;
  Window rename_prompt;
  TextLine rename_line;
  Prompt recycle_prompt, overwrite_prompt;

  WindowIO() = default;
  ~WindowIO() override { WindowIO::del(); }

  WindowIO &create(const Str &ext, const Str &dir, const Str &subdir, Callback load, Callback save, Ptr user);
  WindowIO &io(Callback load, Callback save, Ptr user);
  // The extensions split at '|' (empty parts dropped), with a description for the title.
  WindowIO &ext(const Str &ext, const Str &desc = Str());
  // The root and sub folder (WindowIORoot, WindowIOSubPath); re-read while visible.
  WindowIO &path(const Str &dir, const Str &subdir = Str());
  // The dialog's level, and one more for each prompt.
  WindowIO &levelSet(Int level);
  // Save mode (1) / load mode (0): the title refreshed and the dialog activated.
  using Window::load;
  using Window::save;
  virtual void save();
  virtual void load();

  void del() override;
  void hide() override;
  void show() override;
  void rectSet(const Rect &r) override;
  void update(const GuiPC &gpc) override;
  Rect sizeLimit() const override;

 private:
  void layout();
  void refresh();
  void refreshTitle();
  Str fullName(const Str &typed) const;
  void enterFolder(const Str &row_name);
  void goUp();
  void okAction();
  Bool saveStep(const Str &path);
  void commitSave();
  void renameStart();
  void renameFinish();
  void recycleStart();
  void recycleFinish();
  void openInBrowser();
  void createFolder();
  void closePrompts();
  void openPrompt(Window &prompt, Button *focus);
  Int cursorType() const;
  void updateKeys(Int cursor_before);
  static void BuildPrompt(Prompt &p, const Str &question);
};
}  // namespace XN
