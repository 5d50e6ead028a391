// File system queries: what a path is, listings, walks, sizes and free names.
#include "file/FindFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "FileTestSupport.h"
#include "PakFixture.h"
#include "support/StrText.h"
#include "platform/DataPath.h"
#include "file/FullPath.h"
#include "file/PakSet.h"

using namespace XN;
using namespace XNTest;

namespace {
// The names a listing hands out, joined by spaces.
std::string Listed(FindFile &&find, bool path_names = false) {
  // Taking the listing by rvalue reference lets a test pass a temporary. A space goes in only when
  // something is already collected, so an empty listing gives an empty string.
  std::string out;
  while (find.next()) out += (out.empty() ? "" : " ") + Narrow(path_names ? find.pathName() : find.name);
  return out;
}
}  // namespace

TEST(FindFile, FilterAndOrder) {
  TempFolder dir;
  // Each name probes one rule of the "png" filter: a.PNG that case is ignored, c.png.bak that only
  // the last extension counts, .hidden.png that dot files are listed. The folder f.png made below
  // shows that folders are filtered by extension too.
  for (const char *name : {"b.png", "a.PNG", "c.png.bak", "d", ".hidden.png"}) WriteBytes(dir / name, {1});
  mkdir((dir / "e").c_str(), 0700);
  mkdir((dir / "f.png").c_str(), 0700);
  EXPECT_EQ(Listed(FindFile(Name(dir.path), u"png")), ".hidden.png a.PNG b.png f.png");
  EXPECT_EQ(Listed(FindFile(Name(dir.path), u"PNG")), ".hidden.png a.PNG b.png f.png");
  EXPECT_EQ(Listed(FindFile(Name(dir.path))), ".hidden.png a.PNG b.png c.png.bak d e f.png");
  // The name already ends in a slash, so pathName must join without adding a second separator.
  FindFile find(Name(dir.path + "/"), u"bak");
  ASSERT_TRUE(find.next());
  EXPECT_EQ(Narrow(find.pathName()), dir.path + "/c.png.bak");
  EXPECT_EQ(find.type, FILE_KIND_FILE);
  EXPECT_FALSE(find.next());
  // An exhausted listing has to keep answering false when asked again.
  EXPECT_FALSE(find.next());
  // Without a trailing separator in the name, the stored path gains a backslash, even on this
  // platform.
  FindFile folder(Name(dir.path), u"");
  EXPECT_EQ(Narrow(folder.path), dir.path + "\\");
  EXPECT_EQ(Listed(FindFile(Name(dir / "missing"))), "");
  // An empty path lists the current directory with bare names.
  InFolder in(dir / "e");
  WriteBytes(dir / "e/x", {});
  EXPECT_EQ(Listed(FindFile(Str()), true), "x");
}

TEST(FindFile, WhatAPathIs) {
  TempFolder dir;
  WriteBytes(dir / "three.bin", {1, 2, 3});
  WriteBytes(dir / ".dot", {});
  // Mode 0444 takes away the write bits, which is what the read-only attribute is expected to
  // reflect; the mode is put back further down.
  chmod((dir / "three.bin").c_str(), 0444);
  FileInfo info;
  ASSERT_TRUE(info.getDisk(Name(dir / "THREE.BIN")));  // found without regard to case
  EXPECT_EQ(info.type, FILE_KIND_FILE);
  EXPECT_EQ(info.size, 3);
  EXPECT_EQ(info.attributes, FILE_ATTR_READ_ONLY);
  EXPECT_TRUE(info.write_time.valid());
  EXPECT_EQ(FileAttribGet(Name(dir / ".dot")), FILE_ATTR_HIDDEN);
  ASSERT_TRUE(info.getDisk(Name(dir.path + "/")));
  EXPECT_EQ(info.type, FILE_KIND_FOLDER);
  EXPECT_EQ(info.size, 0);
  ASSERT_TRUE(info.getDisk(u"/"));
  EXPECT_EQ(info.type, FILE_KIND_DRIVE);
  // info still holds the drive result from the query above, so this also proves that a failed
  // lookup resets the type.
  EXPECT_FALSE(info.getDisk(Name(dir / "none")));
  EXPECT_EQ(info.type, FILE_KIND_NONE);
  EXPECT_FALSE(info.getDisk(Str()));
  chmod((dir / "three.bin").c_str(), 0644);
  FindFile drives;
  drives.findDrives();
  ASSERT_TRUE(drives.next());
  EXPECT_EQ(Narrow(drives.name), "/");
  EXPECT_EQ(drives.type, FILE_KIND_DRIVE);
  EXPECT_EQ(drives.drive_kind, DRIVE_KIND_DISK);
  EXPECT_FALSE(drives.next());
}

TEST(FindFile, ArchivesDiskAndDataFolder) {
  TempFolder dir, data;
  WriteBytes(data / "only-data.bin", {1, 2});
  WriteBytes(dir / "disk.bin", {1});
  PakFixture fixture;
  // Every source holds a different size, so the size tells which one answered: 4 and 5 from the
  // archive, 1 from the disk, 2 from the data folder.
  Bytes archive = fixture.write({{"in/archive.bin", {1, 2, 3, 4}}, {"disk.bin", {1, 2, 3, 4, 5}}});
  ASSERT_TRUE(Paks.addMemTry(archive.data(), Int(archive.size())));
  // The data path and Paks are shared by the whole process, so the old path is kept here and both
  // are restored before the comparisons at the end.
  Str saved = DataPath();
  DataPathSet(Name(data.path));
  InFolder in(dir.path);
  FileInfo info;
  ASSERT_TRUE(info.get(u"in/archive.bin"));
  EXPECT_EQ(info.size, 4);
  ASSERT_TRUE(info.get(u"disk.bin"));  // the archive comes before the disk
  EXPECT_EQ(info.size, 5);
  ASSERT_TRUE(info.get(Name(dir / "disk.bin")));
  EXPECT_EQ(info.size, 1);
  ASSERT_TRUE(info.get(u"only-data.bin"));  // the data folder last
  EXPECT_EQ(info.size, 2);
  EXPECT_FALSE(info.get(u"nowhere.bin"));
  EXPECT_TRUE(FileExists(u"in/archive.bin"));
  EXPECT_TRUE(FileExists(u"only-data.bin"));
  // The disk-only query skips the data folder, though FileExists just found the same name there.
  EXPECT_FALSE(FileExistsOnDisk(u"only-data.bin"));
  EXPECT_FALSE(FileExists(Name(data / "in/archive.bin")));  // full paths never ask the archives
  DataPathSet(saved);
  EXPECT_TRUE(Paks.removeMem(archive.data()));
  FileInfo a, b;
  a.type = b.type = FILE_KIND_FILE;
  a.size = b.size = 7;
  // Write times one second apart still count as equal (05 against 06), while two seconds (05
  // against 07) do not.
  a.write_time.fromText(u"2020-01-02 03:04:05");
  b.write_time.fromText(u"2020-01-02 03:04:06");
  EXPECT_TRUE(FileInfoEqual(a, b));
  b.write_time.fromText(u"2020-01-02 03:04:07");
  EXPECT_FALSE(FileInfoEqual(a, b));
  // The times still differ by two seconds here, so folders compare equal without regard to them.
  a.type = b.type = FILE_KIND_FOLDER;
  EXPECT_TRUE(FileInfoEqual(a, b));
  // Two entries of no kind are never equal, even with matching sizes.
  a.type = b.type = FILE_KIND_NONE;
  EXPECT_FALSE(FileInfoEqual(a, b));
}

TEST(FindFile, SizesAndFreeNames) {
  TempFolder dir;
  mkdir((dir / "sub").c_str(), 0700);
  WriteBytes(dir / "a", Bytes(10));
  WriteBytes(dir / "sub/b", Bytes(5));
  symlink((dir / "sub").c_str(), (dir / "link").c_str());  // not entered: counted once
  EXPECT_EQ(FileSize(Name(dir / "a")), 10);
  // The folder's size is 10 for a plus 5 for sub/b; following the link would add sub/b again and
  // give 20.
  EXPECT_EQ(FileSize(Name(dir.path)), 15);
  EXPECT_EQ(FolderSize(Name(dir.path)), 15);
  EXPECT_EQ(FileSize(Name(dir / "none")), 0);
  WriteBytes(dir / "shot0.png", {});
  WriteBytes(dir / "shot1.png", {});
  // The number counts up from 0 past shot0.png and shot1.png. With no extension, as in the next
  // check, plain shot0 is still free.
  EXPECT_EQ(Narrow(FreeFileName(Name(dir / "shot"), u"png")), dir / "shot2.png");
  EXPECT_EQ(Narrow(FreeFileName(Name(dir / "shot"), Str())), dir / "shot0");
  const char text[] = "h\xC3\xA9";
  // The length 3 leaves out the terminating zero; the two bytes C3 A9 decode to one character.
  File f(text, 3);
  EXPECT_EQ(Chars(ReadShortUTF8(f)), u"h\u00E9");
  // A text of 2049 bytes is refused: the result is empty and the read position stays at the start.
  Bytes big(2049, 'x');
  File g(big.data(), Int(big.size()));
  EXPECT_EQ(ReadShortUTF8(g).length(), 0);
  EXPECT_EQ(g.pos(), 0);
}

namespace {
struct WalkLog {
  std::vector<std::string> seen;
  std::string stop_at;
};
// The name is logged before the decision, so the entry that stops the walk is the last one in the
// log.
WALK_RESULT LogWalk(FindFile &entry, Ptr user) {
  auto &log = *static_cast<WalkLog *>(user);
  log.seen.push_back(Narrow(entry.name));
  return Narrow(entry.name) == log.stop_at ? WALK_STOP : WALK_ENTER;
}
}  // namespace

TEST(FindFile, WalksArePreOrder) {
  TempFolder dir;
  mkdir((dir / "a").c_str(), 0700);
  mkdir((dir / "a/deep").c_str(), 0700);
  WriteBytes(dir / "a/deep/x", {});
  WriteBytes(dir / "a/y", {});
  WriteBytes(dir / "z", {});
  // The link to a is reported as b but not entered, otherwise deep, x and y would show up a second
  // time.
  symlink((dir / "a").c_str(), (dir / "b").c_str());
  WalkLog log;
  EXPECT_TRUE(FolderWalk(Name(dir.path), LogWalk, &log));
  EXPECT_EQ(log.seen, (std::vector<std::string>{"a", "deep", "x", "y", "b", "z"}));
  WalkLog stop;
  stop.stop_at = "x";
  // The stop comes two folders down and must end every level at once: y, b and z are never
  // reached.
  EXPECT_FALSE(FolderWalk(Name(dir.path), LogWalk, &stop));
  EXPECT_EQ(stop.seen, (std::vector<std::string>{"a", "deep", "x"}));
}

TEST(FindFile, StartUpMovesToTheProgramsFolder) {
  // Starting from the root makes the move visible, and the destructor restores the directory that
  // FileSystemInit changes.
  InFolder in("/");
  ASSERT_TRUE(FileSystemInit());
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
  EXPECT_EQ(Narrow(MakeFullPath(u"x.bin")), std::filesystem::current_path().string() + "\\x.bin");
  EXPECT_EQ(Narrow(MakeFullPath(u"/abs")), "/abs");
  EXPECT_EQ(Narrow(MakeFullPath(Str(), FULL_PATH_CURRENT, true)), "");
}
