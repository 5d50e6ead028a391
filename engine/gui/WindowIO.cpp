// The file dialog's window: its controls, layout, modes, folders and title (WindowIO.h).
#include "gui/WindowIO.h"

#include <algorithm>

#include "gui/Desktop.h"
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/TextSplit.h"
#include "gui/WindowIOPaths.h"
#include "platform/DataPath.h"
#include "platform/PathSplit.h"
#include "services/Language.h"
#include "string/TextCompare.h"
#include "string/TextSearch.h"

namespace XN {
namespace {
Str Lang(const char16_t *english, const char16_t *polish) {
  return LanguageText(Str(english), LANG_POLISH, Str(polish));
}
Str SizeCell(CPtr row) { return WindowIOSizeText(*static_cast<const WindowIOFile *>(row)); }
// The "Size" column orders by the bytes, as a signed 8-byte integer.
const MemberDesc &SizeOrder() {
  // Static, because the list column keeps this object's address in md_link after create returns.
  static MemberDesc md = MemberDesc().set(DATA_INT, MemberOffset(&WindowIOFile::size), 8);
  return md;
}
constexpr Flt SizeColumnWidth = 0.29f;
// Turns a member function into a plain callback. The pointer registered with it must be the
// WindowIO itself, since it is cast straight back.
template <void (WindowIO::*Step)()> void Call(Ptr io) { (static_cast<WindowIO *>(io)->*Step)(); }
}  // namespace

Str WindowIO::QPS::getPath() { return io->root + io->sub; }
void WindowIO::QPS::setPath(const Str &folder) {
  io->path(Str(), folder);
  // path refreshes only a visible dialog; this call covers a hidden one too.
  io->refresh();
}

void WindowIO::BuildPrompt(Prompt &p, const Str &question) {
  Window &w = p.window;
  w.create();
  w.levelSet(1);
  w.rectSet(Rect(Vec2(-0.5f, -0.2f), Vec2(0.5f, 0.2f)));
  w.visible = false;
  *GUI.desktop += w;
  // Read after rectSet, which is what derives client from the rectangle.
  const Flt cw = w.client.max.x - w.client.min.x;
  w += p.text.create(question);
  p.text.rectSet(Rect(Vec2(0, -0.2f), Vec2(cw, 0)));  // centred on (w/2, -0.1)
  p.text.auto_line = WRAP_WORDS;  // a question wider than the window goes on in lines below
  w += p.yes.create(Lang(u"Yes", u"Tak"));
  // The buttons are 0.28 wide and centred on one and three quarters of the client's width: with a
  // width of 1, Yes spans 0.11 to 0.39 and No 0.61 to 0.89.
  p.yes.rectSet(Rect(Vec2(cw / 4 - 0.14f, -0.285f), Vec2(cw / 4 + 0.14f, -0.215f)));
  w += p.no.create(Lang(u"No", u"Nie"));
  p.no.rectSet(Rect(Vec2(3 * cw / 4 - 0.14f, -0.285f), Vec2(3 * cw / 4 + 0.14f, -0.215f)));
}

WindowIO &WindowIO::create(const Str &ext_list, const Str &dir, const Str &subdir, Callback load, Callback save,
                           Ptr user_ptr) {
  del();
  Window::create();
  visible = false;
  *GUI.desktop += *this;
  // This button's callback calls the virtual hide, so it runs WindowIO::hide and closes the
  // prompts as well.
  button[2].show();
  flags |= WIN_RESIZABLE;

  *this += region.create();
  *this += name.create();
  name.funcSet(Call<&WindowIO::refreshTitle>, this, true);

  *this += ok.create(Lang(u"OK", u"OK"));
  ok.funcSet(Call<&WindowIO::okAction>, this);
  *this += cancel.create(Lang(u"Cancel", u"Anuluj"));
  cancel.funcSet([](Ptr io) { static_cast<WindowIO *>(io)->hide(); }, this);
  *this += create_dir.create(Lang(u"Create Directory", u"Utwórz folder"));
  create_dir.funcSet(Call<&WindowIO::createFolder>, this);
  create_dir.descSet(Lang(u"Create Directory using name specified above", u"Utwórz folder o nazwie podanej powyżej"));
  *this += up.create(Lang(u"Up", u"W górę"));
  up.funcSet(Call<&WindowIO::goUp>, this);
  *this += rename.create(Lang(u"Rename", u"Zmień nazwę"));
  rename.funcSet(Call<&WindowIO::renameStart>, this);
  rename.descSet(Lang(u"Rename (F2)", u"Zmień nazwę (F2)"));
  *this += remove.create(Lang(u"Delete", u"Usuń"));
  remove.funcSet(Call<&WindowIO::recycleStart>, this);
  remove.descSet(Lang(u"Move to Recycle Bin (Del)", u"Przenieś do Kosza (Del)"));
  *this += explore.create(Lang(u"Explore", u"Przeglądaj"));
  explore.funcSet(Call<&WindowIO::openInBrowser>, this);
  explore.descSet(Lang(u"Open in Windows Explorer (F4)", u"Otwórz w Eksploratorze Windows (F4)"));
  qps.io = this;
  *this += qps.create();
  qps.descSet(u"Quick select path by using Favorites");

  const ListColumn columns[] = {
      ListColumn(&File::name, 0, Lang(u"Name", u"Nazwa")),
      ListColumn(SizeCell, SizeColumnWidth, Lang(u"Size", u"Rozmiar")),
  };
  region += files.create();
  files.setColumns(columns, 2);
  files.columns[1].md_link = &SizeOrder();
  files.flags |= 0x02 | 0x20;
  files.zoom_min = 0.8333333f;
  files.zoom_max = 1.2f;
  files.cur_mode = 0;
  files.sel_mode = 2;

  rename_prompt.create();
  rename_prompt.levelSet(1);
  rename_prompt.rectSet(Rect(Vec2(-0.6f, -0.07f), Vec2(0.6f, 0.07f)));
  rename_prompt.visible = false;
  *GUI.desktop += rename_prompt;
  rename_prompt.button[2].show();
  rename_prompt += rename_line.create();
  const Rect &c = rename_prompt.client;
  // Fills the client less 0.01 on each side, in coordinates that start at its left-top corner with
  // y negative downwards.
  rename_line.rectSet(Rect(Vec2(0.01f, -(c.max.y - c.min.y) + 0.01f), Vec2(c.max.x - c.min.x - 0.01f, -0.01f)));
  BuildPrompt(recycle_prompt, Lang(u"Are you sure you wish to recycle selected item?",
                                   u"Czy na pewno chcesz przenieść wybrany element do Kosza?"));
  recycle_prompt.yes.funcSet(Call<&WindowIO::recycleFinish>, this);
  recycle_prompt.no.funcSet(Call<&WindowIO::closePrompts>, this);
  BuildPrompt(overwrite_prompt, Lang(u"Are you sure you wish to overwrite selected item?",
                                     u"Czy na pewno chcesz nadpisać wybrany element?"));
  overwrite_prompt.yes.funcSet(Call<&WindowIO::commitSave>, this);
  overwrite_prompt.no.funcSet(Call<&WindowIO::closePrompts>, this);

  // The sizes come before rectSet below: layout only positions these buttons, and sizeLimit adds
  // up their widths.
  up.size(Vec2(0.16f, 0.06f));
  rename.size(Vec2(0.28f, 0.06f));
  remove.size(Vec2(0.24f, 0.06f));
  explore.size(Vec2(0.26f, 0.06f));
  qps.size(Vec2(0.06f, 0.06f));
  const Flt w = std::min(2 * D.w, 1.3f), h = std::min(2 * D.h, 1.28f);
  rectSet(Rect(Vec2(-w / 2, -h / 2), Vec2(w / 2, h / 2)));

  ext(ext_list);
  // The dialog is still hidden, so no folder is read here; show does that.
  path(dir, subdir);
  return io(load, save, user_ptr);
}

WindowIO &WindowIO::io(Callback load, Callback save, Ptr user_ptr) {
  load_func = load;
  save_func = save;
  user = user_ptr;
  return *this;
}

WindowIO &WindowIO::ext(const Str &ext_list, const Str &desc) {
  Mems<Str> parts;
  Int start = 0;
  // Runs one step past the last character so that the end closes the final piece. "jpg|png" gives
  // ".jpg" and ".png", and empty pieces, as in "a||b", are dropped.
  for (Int i = 0; i <= ext_list.length(); i++) {
    if (i < ext_list.length() && ext_list[i] != '|') continue;
    if (i > start) parts.New() = Str(u".") + Str(ext_list).clip(i).remove(0, start);
    start = i + 1;
  }
  // With folders treated as files, a list without extensions changes nothing, and the earlier
  // extensions and description stay.
  if (folders_as_files && !parts.elms()) return *this;
  ext_text = ext_list;
  ext_desc = desc;
  exts = parts;
  return *this;
}

WindowIO &WindowIO::path(const Str &dir, const Str &subdir) {
  root = WindowIORoot(dir);
  sub = WindowIOSubPath(subdir);
  if (visible) refresh();
  return *this;
}

WindowIO &WindowIO::levelSet(Int l) {
  Window::levelSet(l);
  // The prompts stay one level above the dialog, so that they are not covered by it.
  rename_prompt.levelSet(l + 1);
  recycle_prompt.window.levelSet(l + 1);
  overwrite_prompt.window.levelSet(l + 1);
  return *this;
}

void WindowIO::save() {
  mode = WINDOWIO_SAVE;
  // Needed for a dialog already on screen, where show and its refresh do not run again.
  refreshTitle();
  activate();
}

void WindowIO::load() {
  // The overwrite question belongs to a save and must not stay open once the dialog is loading.
  overwrite_prompt.window.hide();
  mode = WINDOWIO_LOAD;
  refreshTitle();
  activate();
}

void WindowIO::del() {
  for (Prompt *p : {&recycle_prompt, &overwrite_prompt}) p->window.del();
  rename_prompt.del();
  ext_text.del();
  ext_desc.del();
  root.del();
  sub.del();
  target.del();
  exts.del();
  // The list goes before entries, the rows it was given in refresh.
  files.del();
  entries.del();
  Window::del();
  // create calls del first, so these are also its starting values: a title style, margin or folder
  // mode set before create is lost and has to be set after it.
  title_style = 2;
  ext_rule = 2;
  margin = 0.06f;
  mode = WINDOWIO_LOAD;
  folders_as_files = false;
  user = nullptr;
  load_func = save_func = nullptr;
}

void WindowIO::hide() {
  if (!visible) return;
  Window::hide();
  // The prompts are windows of the desktop, not children of the dialog, so they do not disappear
  // with it.
  rename_prompt.hide();
  recycle_prompt.window.hide();
  overwrite_prompt.window.hide();
}

void WindowIO::show() {
  if (visible) return;
  Window::show();
  // Drops the first extension from the name kept from last time, so "note.txt" becomes "note" when
  // the list starts with "txt".
  if (exts.elms() && Ends(name.text, exts[0])) name.set(Str(name.text).removeLast(exts[0].length()));
  refresh();
}

void WindowIO::rectSet(const Rect &r) {
  // Comes second, because layout measures the client that the base call has just set.
  Window::rectSet(r);
  layout();
}

Rect WindowIO::sizeLimit() const {
  Rect limit = Window::sizeLimit();
  Flt g = 0;
  for (const GuiObj *o : {static_cast<const GuiObj *>(&up), static_cast<const GuiObj *>(&rename),
                          static_cast<const GuiObj *>(&remove), static_cast<const GuiObj *>(&explore),
                          static_cast<const GuiObj *>(&qps)})
    if (o->visible) g += o->rect.max.x - o->rect.min.x;
  // Room for the shown top buttons: the widths from create add up to 1.00, so with a margin of
  // 0.06 the least width is 1.03 + 0.12 = 1.15 and the least height 0.60.
  limit.min = Vec2(std::max(g + 0.03f, 0.7f) + 2 * margin, 2 * margin + 0.48f);
  return limit;
}

void WindowIO::layout() {
  // Does nothing until Window::create has set the type, as the controls have no layout before
  // that.
  if (type != GO_WINDOW) return;
  const Flt cw = client.max.x - client.min.x, ch = client.max.y - client.min.y, m = margin;
  const Rect inner(Vec2(m, -ch + m), Vec2(cw - m, -m / 2));
  GuiObj *top[] = {&up, &rename, &remove, &explore, &qps};
  Int n = 0;
  Flt g = 0;
  for (GuiObj *o : top)
    if (o->visible) n++, g += o->rect.max.x - o->rect.min.x;
  // Shares the free width among the gaps: a client 1.3 wide leaves 1.18 inside, and five buttons
  // totalling 1.00 get gaps of 0.045. With fewer than two shown there is no gap, and no division
  // by zero.
  const Flt gap = n >= 2 ? (inner.max.x - inner.min.x - g) / (n - 1) : 0;
  Flt x = inner.min.x;
  for (GuiObj *o : top) {
    if (!o->visible) continue;
    o->pos(Vec2(x, inner.max.y));
    x += o->rect.max.x - o->rect.min.x + gap;
  }
  create_dir.rectSet(Rect(inner.min, inner.min + Vec2(0.38f, 0.06f)));
  // Built from the bottom up, each step using the rectangles before it, so the order matters. With
  // the inner bottom at -1.14, cancel ends at -1.07, ok and name span -1.05 to -0.98, and region
  // starts at -0.94.
  cancel.rectSet(Rect(Vec2(inner.max.x - 0.3f, inner.min.y), Vec2(inner.max.x, inner.min.y + 0.07f)));
  const Flt ok_y = cancel.rect.max.y + 0.02f;
  ok.rectSet(Rect(Vec2(inner.max.x - 0.3f, ok_y), Vec2(inner.max.x, ok_y + 0.07f)));
  name.rectSet(Rect(Vec2(inner.min.x, ok_y), Vec2(ok.rect.min.x - m, ok_y + 0.07f)));
  region.rectSet(Rect(Vec2(inner.min.x, name.rect.max.y + 0.04f), Vec2(inner.max.x, rename.rect.min.y - 0.03f)));
  // The name column takes what the slide bar and the size column leave, and is held at 0 in a
  // narrow region.
  files.columnWidthSet(0, std::max(0.0f, region.rect.max.x - region.rect.min.x - region.slidebar_size - SizeColumnWidth));
}

void WindowIO::refresh() {
  ReadWindowIOFolder(root + sub, exts, folders_as_files, mode == WINDOWIO_DIRECTORY, entries);
  files.setData(entries);
  // The index referred to the old rows and would point at an unrelated entry now.
  files.pressed = -1;
  refreshTitle();
}

void WindowIO::refreshTitle() {
  // What is being handled: the description if there is one, else the first extension without its
  // dot, else nothing.
  const Str h = ext_desc.length() ? ext_desc : exts.elms() ? Str(exts[0]).remove(0, 1) : Str();
  const Str load_text = Lang(u"Load ", u"Wczytaj "), save_text = Lang(u"Save ", u"Zapisz ");
  Str t;
  if (mode == WINDOWIO_DIRECTORY) {
    // A full path typed by the user stands alone; otherwise the name is appended to the folder,
    // which is sub alone for style 1 and root plus sub for the others.
    const Str chosen = IsFullPath(name.text) ? name.text : (title_style == 1 ? sub : root + sub) + name.text;
    if (title_style == 0) t = Lang(u"Select Directory", u"Wybierz folder");
    else t = title_style == 1 ? chosen : SkipStart(chosen, DataPath());
  } else {
    // Style 0 stops here, as in "Load jpg". Style 1 adds the subfolder, and style 2 the whole
    // folder with a leading data path left off.
    t = (mode == WINDOWIO_SAVE ? save_text : load_text) + h;
    if (title_style == 1) t += Str(u" - ") + sub;
    else if (title_style == 2) t += Str(u" - ") + SkipStart(root + sub, DataPath());
  }
  setTitle(t);
}

Str WindowIO::fullName(const Str &typed) const { return WindowIOFullName(root, sub, typed); }

Int WindowIO::cursorType() const {
  const File *row = files.curData();
  // 0 also stands for no row under the cursor.
  return row ? row->type : 0;
}
}  // namespace XN
