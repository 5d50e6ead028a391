// The quick-path selector: its menu from the lists, the choices, favourites and recent folders.
#include "gui/QuickPathSelector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../file/FileTestSupport.h"
#include "platform/DataPath.h"
#include "support/ScopedEnvironment.h"

using namespace XN;
using namespace XNTest;

namespace {
// A selector whose current folder is a text of its own, with every setPath recorded.
struct PathHolder : QuickPathSelector {
  Str current;
  std::string went;  // the paths set, joined by '|'
  Str getPath() override { return current; }
  void setPath(const Str &path) override {
    current = path;
    went += (went.empty() ? "" : "|") + Narrow(path);
  }
};

class QuickPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // No Desktop folder: HOME and the configuration folder are empty folders.
    mkdir((dir_ / "home").c_str(), 0700);
    env_.set("HOME", (dir_ / "home").c_str());
    env_.set("XDG_CONFIG_HOME", (dir_ / "home").c_str());
    data_ = DataPath();
    DataPathSet(Str());
    box_.create();
  }
  void TearDown() override {
    box_.del();
    QuickPathFavorites().del();
    QuickPathRecent().del();
    DataPathSet(data_);
  }
  // The menu's entry names as a press that opens it builds them, joined by '|'.
  std::string opened() {
    box_.on = true;
    box_.func(box_.user);
    std::string out;
    for (const MenuElm &e : box_.menu.elms) out += (out.empty() ? "" : "|") + Narrow(e.name);
    return out;
  }
  // A choice through the function the opened menu reports to.
  void choose(const Str &name) {
    opened();
    box_.menu.func(name, box_.menu.func_user);
  }
  static std::string Joined(const Memc<Str> &list) {
    std::string out;
    for (const Str &s : list) out += (out.empty() ? "" : "|") + Narrow(s);
    return out;
  }

  TempFolder dir_;
  ScopedEnvironment env_;
  Str data_;
  PathHolder box_;
};
}  // namespace

TEST_F(QuickPaths, MenuGroups) {
  EXPECT_EQ(opened(), "Add to Favorites|Remove from Favorites");  // nothing to offer
  mkdir((dir_ / "home/Desktop").c_str(), 0700);
  DataPathSet(u"/data/");
  QuickPathFavorites().add(u"/data/");  // the data folder itself is never shown
  QuickPathFavorites().add(u"/data/Models");
  QuickPathFavorites().add(u"/elsewhere");
  QuickPathRecent().add(u"/data/Modules\\");
  EXPECT_EQ(opened(),
            "Data|Desktop||Favorites:|Models|/elsewhere||Recent:|Modules\\||Add to Favorites|Remove from Favorites");
  EXPECT_EQ(box_.menu.elms[3].flags, MENU_NO_ACTION);  // the headers
  EXPECT_EQ(box_.menu.elms[7].flags, MENU_NO_ACTION);
  EXPECT_TRUE(box_.menu.elms[2].disabled);  // the separators
  EXPECT_TRUE(box_.menu.visible);  // the combo box's own opener ran after the rebuild
}

// Each choice and where it leads: fixed entries first (a favourite shown as "data" is the fixed
// entry), folders inside the data folder back under it, others as they stand.
TEST_F(QuickPaths, Choices) {
  mkdir((dir_ / "home/Desktop").c_str(), 0700);
  DataPathSet(u"/data/");
  for (CChar *name : {u"Data", u"DESKTOP", u"Models\\", u"/elsewhere", u"Favorites:", u"recent:", u"data"})
    choose(name);
  EXPECT_EQ(box_.went, "/data/|" + dir_.path + "/home/Desktop|/data/Models\\|/elsewhere|/data/");
  box_.went.clear();
  DataPathSet(Str());
  choose(u"Models");  // without a data folder: the text itself
  EXPECT_EQ(box_.went, "Models");
}

TEST_F(QuickPaths, FavoritesAddedOnceAndRemoved) {
  DataPathSet(u"/data/");
  struct Step {
    CChar *current, *entry;
    const char *favorites;
  };
  const Step steps[] = {
      {u"/data/", u"Add to Favorites", ""},  // the data folder itself
      {u"/data", u"Add to Favorites", ""},
      {u"", u"Add to Favorites", ""},
      {u"/x/A", u"add to favorites", "/x/A"},
      {u"/X/a\\", u"Add to Favorites", "/x/A"},  // case and a trailing separator apart
      {u"/data/m", u"Add to Favorites", "/x/A|/data/m"},
      {u"/y", u"Add to Favorites", "/x/A|/data/m|/y"},
      {u"", u"Remove from Favorites", "/x/A|/data/m|/y"},
      {u"/x/a/", u"Remove from Favorites", "/data/m|/y"},
  };
  for (const Step &s : steps) {
    box_.current = s.current;
    choose(s.entry);
    EXPECT_EQ(Joined(QuickPathFavorites()), s.favorites) << Narrow(s.current) << " " << Narrow(s.entry);
  }
  EXPECT_EQ(box_.went, "");
}

TEST_F(QuickPaths, RecentKeepsEightMostRecentFirst) {
  for (char c = '1'; c <= '8'; c++) QuickPathRecentAdd(Str(u"/r") + Char(c));
  EXPECT_EQ(Joined(QuickPathRecent()), "/r8|/r7|/r6|/r5|/r4|/r3|/r2|/r1");
  QuickPathRecentAdd(u"/R3/");  // an existing one moves to the front, nothing dropped
  EXPECT_EQ(Joined(QuickPathRecent()), "/r3|/r8|/r7|/r6|/r5|/r4|/r2|/r1");
  QuickPathRecentAdd(u"/r9");  // a ninth drops the oldest
  EXPECT_EQ(Joined(QuickPathRecent()), "/r9|/r3|/r8|/r7|/r6|/r5|/r4|/r2");
  QuickPathRecentAdd(u"/r9");
  EXPECT_EQ(QuickPathRecent().elms(), QuickPathRecentMax);
}
