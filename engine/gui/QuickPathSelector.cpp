// QuickPathSelector: its menu, its choices and the process-wide lists (QuickPathSelector.h).
#include "gui/QuickPathSelector.h"

#include "base/Variant.h"
#include "file/FileInfo.h"
#include "memory/Node.h"
#include "platform/DataPath.h"
#include "platform/PathSplit.h"
#include "platform/Shell.h"
#include "string/PathFolders.h"
#include "string/TextCompare.h"

namespace XN {
namespace {
constexpr Int DesktopFolder = 1, OneDriveFolder = 7;  // SystemPath kinds; OneDrive is the editor's
CChar *const DataEntry = u"Data", *const DesktopEntry = u"Desktop", *const OneDriveEntry = u"OneDrive",
             *const FavoritesHeader = u"Favorites:", *const RecentHeader = u"Recent:",
             *const AddEntry = u"Add to Favorites", *const RemoveEntry = u"Remove from Favorites";

Memc<Str> Favorites, Recent;

// A special folder of the system, when it names a folder that is there (the XDG Desktop folder
// is named whether or not the user has one).
Str SystemFolder(Int kind) {
  if (kind == OneDriveFolder && !EditorBuild()) return Str();
  Str path = SystemPath(kind);
  FileInfo info;
  return path.length() && info.getDisk(path) && info.type == FILE_KIND_FOLDER ? path : Str();
}

Bool SamePath(const Str &a, const Str &b) { return !ComparePath(static_cast<CChar *>(a), static_cast<CChar *>(b)); }
Bool SameText(const Str &a, CChar *b) { return !Compare(static_cast<CChar *>(a), b); }
Int Find(const Memc<Str> &list, const Str &path) {
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (SamePath(list[i], path)) return i;
  return -1;
}

// A folder as the menu shows it: relative to the data folder when inside it (empty for the
// data folder itself).
Str Shown(const Str &folder) { return DataPath().length() ? SkipStartPath(folder, DataPath()) : folder; }

void Add(Node<MenuElm> &menu, const Str &name, Byte flags = 0) { menu.New().create(name).flag(flags); }

// A group of folders under its header, parted from what comes before by an empty entry.
void AddGroup(Node<MenuElm> &menu, CChar *header, const Memc<Str> &folders) {
  Bool first = true;
  for (const Str &folder : folders) {
    Str shown = Shown(folder);
    if (!shown.length()) continue;
    if (first) {
      if (menu.children.elms()) Add(menu, Str());
      Add(menu, header, MENU_NO_ACTION);
      first = false;
    }
    Add(menu, shown);
  }
}
}  // namespace

Memc<Str> &QuickPathFavorites() { return Favorites; }
Memc<Str> &QuickPathRecent() { return Recent; }

void QuickPathRecentAdd(const Str &folder) {
  if (folder.length()) {
    if (Int i = Find(Recent, folder); i >= 0) {
      for (; i > 0; i--) Recent.swapOrder(i, i - 1);
      return;
    }
  }
  Recent.NewAt(0) = folder;
  while (Recent.elms() > QuickPathRecentMax) Recent.removeLast();
}

QuickPathSelector &QuickPathSelector::create() {
  ComboBox::create();
  opener_ = func, opener_user_ = user;
  Button::funcSet(Pressed, this, immediate);
  return *this;
}

void QuickPathSelector::del() {
  ComboBox::del();
  opener_ = nullptr, opener_user_ = nullptr;
}

void QuickPathSelector::rebuild() {
  Node<MenuElm> tree;
  if (DataPath().length()) Add(tree, DataEntry);
  if (SystemFolder(DesktopFolder).length()) Add(tree, DesktopEntry);
  if (SystemFolder(OneDriveFolder).length()) Add(tree, OneDriveEntry);
  AddGroup(tree, FavoritesHeader, Favorites);
  AddGroup(tree, RecentHeader, Recent);
  if (tree.children.elms()) Add(tree, Str());
  Add(tree, AddEntry);
  Add(tree, RemoveEntry);
  menu.create(tree, true);
  menu.funcSet(Chosen, this);
}

void QuickPathSelector::choose(const Str &name) {
  if (SameText(name, DataEntry)) return setPath(DataPath());
  if (SameText(name, DesktopEntry)) return setPath(SystemFolder(DesktopFolder));
  if (SameText(name, OneDriveEntry)) return setPath(SystemFolder(OneDriveFolder));
  if (SameText(name, AddEntry)) {
    Str p = getPath();
    if (p.length() && Shown(p).length() && Find(Favorites, p) < 0) Favorites.add(p);
    return;
  }
  if (SameText(name, RemoveEntry)) {
    Str p = getPath();
    if (!p.length()) return;
    for (Int i = Favorites.elms() - 1; i >= 0; i--)
      if (SamePath(Favorites[i], p)) Favorites.remove(i, true);
    return;
  }
  if (SameText(name, FavoritesHeader) || SameText(name, RecentHeader)) return;
  setPath(!name.length() || IsFullPath(name) ? name : DataPath() + name);
}

void QuickPathSelector::Pressed(Ptr selector) {
  QuickPathSelector &self = *static_cast<QuickPathSelector *>(selector);
  if (self.on) self.rebuild();
  if (self.opener_) self.opener_(self.opener_user_);
}

void QuickPathSelector::Chosen(const Str &path, Ptr selector) { static_cast<QuickPathSelector *>(selector)->choose(path); }
}  // namespace XN
