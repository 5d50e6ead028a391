#pragma once
// QuickPathSelector: the combo-box button of the file dialog that jumps to a folder in one
// choice: the data folder ("Data"), the user's Desktop (when the folder SystemPath(1) names is
// there), the OneDrive folder (never on this platform: SystemPath(7) is empty), a favourite or a recent folder; and that adds the current
// folder to the favourites or removes it. It knows nothing of the dialog: a subclass reads and
// sets the current folder through getPath and setPath.
//
// The favourites (in the order added, no size limit) and the recent folders (most recent first,
// at most QuickPathRecentMax) are process-wide and last only while the program runs; entries
// are full folder paths, compared with ComparePath (case-insensitive, '/' equal to '\', one
// trailing separator ignored), never twice in a list. Folders inside the data folder are shown
// relative to it and lead back to the data folder + that text. GUI thread only.
#include "gui/ComboBox.h"
#include "memory/Memc.h"

namespace XN {
constexpr Int QuickPathRecentMax = 8;

class QuickPathSelector : public ComboBox {
 public:
  // The combo box, with the selector's own press function in front of the box's opener: every
  // press that opens the menu rebuilds it from the lists first.
  QuickPathSelector &create();
  void del() override;

  virtual Str getPath() = 0;                  // the current folder
  virtual void setPath(const Str &path) = 0;  // go to a folder

  // The menu's entries, rebuilt from the lists (what a press that opens the menu does).
  void rebuild();
  // A choice of the entry named name (the fixed texts compare case-insensitively, first match
  // wins; anything else is a favourite or recent folder as shown).
  void choose(const Str &name);

 private:
  static void Pressed(Ptr selector);
  static void Chosen(const Str &path, Ptr selector);
  Ptr opener_user_ = nullptr;
  void (*opener_)(Ptr user) = nullptr;  // the combo box's own press function
};

// The process-wide lists.
Memc<Str> &QuickPathFavorites();
Memc<Str> &QuickPathRecent();
// Records folder as the most recent: an entry equal to it moves to the front (nothing else
// changes); otherwise it goes in front and the list keeps its first QuickPathRecentMax entries.
void QuickPathRecentAdd(const Str &folder);
}  // namespace XN
