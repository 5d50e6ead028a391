// The file dialog's rows of a folder: what each setting lists, drives, hidden and undecodable
// names, and the size column.
#include "gui/WindowIOFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../file/FileTestSupport.h"
#include "support/StrText.h"

using namespace XN;
using namespace XNTest;

namespace {
// The rows as "name:type" joined by spaces.
std::string Rows(const Str &folder, const Mems<Str> &extensions, Bool folders_as_files, Bool select_folders) {
  Memc<WindowIOFile> rows;
  // A leftover row that no expected string contains, so each comparison also proves the read
  // empties the list first, even when the folder is missing.
  rows.New().name = u"stale";
  ReadWindowIOFolder(folder, extensions, folders_as_files, select_folders, rows);
  std::string out;
  // Rows are joined in the order the read returned them, unsorted here, so the expected strings
  // check the order too.
  for (const WindowIOFile &row : rows) out += (out.empty() ? "" : " ") + Narrow(row.name) + ":" + std::to_string(row.type);
  return out;
}
}  // namespace

TEST(WindowIOFolder, WhatEachSettingLists) {
  TempFolder dir;
  WriteBytes(dir / "a.modules", {1});
  WriteBytes(dir / "b.MODULES", {});
  WriteBytes(dir / "c.txt", {1, 2});
  WriteBytes(dir / ".hidden.modules", {1});
  WriteBytes(dir / "\xff\xfe.modules", {1});  // not UTF-8: listed under two characters of its own
  mkdir((dir / "dir").c_str(), 0700);
  // A folder whose name carries the listed extension: type 2 like any folder, but type 4 with
  // folders_as_files set, where plain "dir" stays 2 and the files drop out.
  mkdir((dir / "pack.modules").c_str(), 0700);
  mkdir((dir / ".git").c_str(), 0700);
  Mems<Str> modules;
  modules.setNum(1);
  modules[0] = u".modules";
  const Str folder = Name(dir.path);
  struct Case {
    bool any_extension, folders_as_files, select_folders;
    const char *rows;
  } cases[] = {
      {false, false, false, "??.modules:3 a.modules:3 b.MODULES:3 dir:2 pack.modules:2"},
      {true, false, false, "??.modules:3 a.modules:3 b.MODULES:3 c.txt:3 dir:2 pack.modules:2"},
      {false, true, false, "dir:2 pack.modules:4"},
      {false, false, true, "dir:2 pack.modules:2"},
  };
  for (const Case &c : cases) {
    std::string rows = Rows(folder, c.any_extension ? Mems<Str>() : modules, c.folders_as_files, c.select_folders);
    // On failure the three settings print as digits, so 010 is the folders_as_files case.
    EXPECT_EQ(rows, c.rows) << c.any_extension << c.folders_as_files << c.select_folders;
  }
  // An empty folder path lists the drives, here the single root "/" with type 1.
  EXPECT_EQ(Rows(Str(), modules, false, false), "/:1");
  EXPECT_EQ(Rows(Name(dir / "missing"), modules, false, false), "");
}

// Sizes round up to whole KB: 1048577 is 1024 x 1024 + 1 bytes, so it shows 1 025 with a space
// between thousands, while 0 stays 0.
TEST(WindowIOFolder, SizeColumn) {
  struct Case {
    Int type;
    ULong size;
    const char *text;
  } cases[] = {
      {WINDOWIO_FILE, 1, "1 KB"}, {WINDOWIO_FILE, 0, "0 KB"}, {WINDOWIO_FILE, 1048577, "1 025 KB"},
      {WINDOWIO_FOLDER_FILE, 0, "Unknown"}, {WINDOWIO_FOLDER, 0, ""}, {WINDOWIO_DRIVE, 0, ""},
  };
  for (const Case &c : cases) {
    WindowIOFile row;
    row.type = c.type, row.size = c.size;
    EXPECT_EQ(Narrow(WindowIOSizeText(row)), c.text) << c.type << " " << c.size;
  }
}
