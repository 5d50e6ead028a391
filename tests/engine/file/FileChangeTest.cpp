// Attributes, times, folder creation, deletes, renames and the trash, in temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FileTestSupport.h"
#include "file/FileChange.h"
#include "file/FileRecycle.h"
#include "support/ScopedEnvironment.h"

using namespace XN;
using namespace XNTest;
namespace fs = std::filesystem;

namespace {
// False also comes back when stat fails, so a missing file counts as not writable. The owner's
// mode bit is read instead of trying to open the file, which gives the same answer when the tests
// run as root.
bool OwnerWritable(const std::string &path) {
  struct stat st;
  return !stat(path.c_str(), &st) && (st.st_mode & S_IWUSR);
}
// The names in a folder, sorted, joined by spaces.
std::string FolderNames(const std::string &folder) {
  // directory_iterator yields entries in no set order, so the names are sorted before they can be
  // compared with a fixed string. Dot files are included, and an empty folder gives "".
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return SortedJoined(names);
}
}  // namespace

TEST(FileChange, AttributesAndTimes) {
  TempFolder dir;
  Str file = dir.file("a.txt", {1}), hidden = dir.file(".h", {2});
  EXPECT_TRUE(FileAttribSet(file, FILE_ATTR_READ_ONLY));
  EXPECT_FALSE(OwnerWritable(dir / "a.txt"));
  // Compares the whole attribute value, so any extra attribute reported for this plain file would
  // fail here too.
  EXPECT_EQ(FileAttribGet(file), FILE_ATTR_READ_ONLY);
  EXPECT_TRUE(FileAttribSet(file, 0));
  EXPECT_TRUE(OwnerWritable(dir / "a.txt"));
  // Hidden comes from the name: asking for another state fails, the read-only bit is still set.
  EXPECT_FALSE(FileAttribSet(file, FILE_ATTR_HIDDEN | FILE_ATTR_READ_ONLY));
  EXPECT_EQ(FileAttribGet(file), FILE_ATTR_READ_ONLY);
  // The name starts with a dot, so asking for hidden agrees with it and succeeds, while clearing
  // hidden on the next line contradicts the name and fails.
  EXPECT_TRUE(FileAttribSet(hidden, FILE_ATTR_HIDDEN));
  EXPECT_FALSE(FileAttribSet(hidden, 0));
  EXPECT_FALSE(FileAttribSet(Str(), 0));
  EXPECT_FALSE(FileAttribSet(Name(dir / "none"), 0));

  DateTime t;
  // Two seconds before midnight in July: a time zone or summer-time shift in either the setting or
  // the reading would change the seconds compared below.
  t.year = 2011, t.month = 7, t.day = 9, t.hour = 23, t.minute = 59, t.second = 58;
  for (const Str &path : {file, Name(dir.path)}) {  // folders too
    EXPECT_TRUE(FileTimeSet(path, t));
    FileInfo info;
    ASSERT_TRUE(info.getDisk(path));
    EXPECT_EQ(info.write_time.seconds(), t.seconds());  // UTC both ways
  }
  EXPECT_FALSE(FileTimeSet(file, DateTime()));
  EXPECT_FALSE(FileTimeSet(Str(), t));
  EXPECT_FALSE(FileTimeSet(Name(dir / "none"), t));
}

TEST(FileChange, CreateFolders) {
  TempFolder dir;
  // An empty path leaves nothing to create and counts as success, unlike a path whose folders
  // already exist.
  EXPECT_TRUE(CreateFolders(Str()));
  // Both separators count, and one trailing separator is dropped.
  EXPECT_TRUE(CreateFolders(Name(dir / "a/b\\c/")));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_FALSE(CreateFolders(Name(dir / "a/b/c")));  // nothing missing, but the last call fails
  EXPECT_TRUE(FolderCreate(Name(dir / "a/d")));
  EXPECT_FALSE(FolderCreate(Name(dir / "a/d")));
  EXPECT_TRUE(FolderRemove(Name(dir / "a/d")));
  EXPECT_FALSE(FolderRemove(Name(dir / "a")));  // not empty
  // 1,024 characters or more: false, after the folders whose separators lie in the first 1,024.
  std::string deep = dir.path;
  while (deep.size() < 1100) deep += "/0123456789";
  EXPECT_FALSE(CreateFolders(Name(deep)));
  // Index 1023 is the last of the first 1,024 characters, so the path is cut at the last separator
  // within them. With a 20-character temporary path the separators stand at 20 + 11k: this cut
  // falls at 1021, and the first separator from 1024 on is at 1032, one folder deeper, which must
  // not exist.
  std::string made = deep.substr(0, deep.rfind('/', 1023));
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_FALSE(fs::exists(deep.substr(0, deep.find('/', 1024))));
}

TEST(FileChange, DeletesKeepReadOnlyFilesAndStayOutOfLinks) {
  TempFolder dir, outside;
  for (const char *folder : {"t", "t/keep", "t/keep/deeper", "t/gone"}) fs::create_directory(dir / folder);
  for (const char *file : {"t/x", "t/.hidden", "t/keep/y", "t/keep/deeper/ro", "t/gone/z"}) WriteBytes(dir / file, {1});
  // On POSIX, removing a file depends on its folder's permissions, not its own, so the refusals
  // below have to come from the delete functions themselves.
  chmod((dir / "t/keep/deeper/ro").c_str(), 0444);
  WriteBytes(outside / "precious", {7});
  fs::create_directory_symlink(outside.path, dir / "t/link");

  EXPECT_FALSE(FileDelete(Name(dir / "t/keep/deeper/ro")));
  EXPECT_FALSE(FileDelete(Name(dir / "t/keep")));
  // False reports that something was left behind; it does not mean the delete stopped at the first
  // refusal, as the folder listings below show.
  EXPECT_FALSE(FolderDelete(Name(dir / "t")));
  // Everything else went; the read-only file and its folders stay; the link went, its target not.
  EXPECT_EQ(FolderNames(dir / "t"), "keep");
  EXPECT_EQ(FolderNames(dir / "t/keep"), "deeper");
  EXPECT_EQ(FolderNames(dir / "t/keep/deeper"), "ro");
  EXPECT_EQ(ReadBytes(outside / "precious"), Bytes{7});

  // With the write bit back, nothing holds the tree any longer and the same folder goes whole.
  chmod((dir / "t/keep/deeper/ro").c_str(), 0644);
  EXPECT_TRUE(FileDeleteAny(Name(dir / "t")));
  EXPECT_FALSE(fs::exists(dir / "t"));
  EXPECT_FALSE(FileDeleteAny(Name(dir / "t")));
  EXPECT_FALSE(FolderEmpty(Str()));
  WriteBytes(dir / "f", {1});
  EXPECT_TRUE(FileDeleteAny(Name(dir / "f")));
  EXPECT_EQ(FolderNames(dir.path), "");
}

TEST(FileChange, Renames) {
  TempFolder dir;
  WriteBytes(dir / "a.txt", {1});
  EXPECT_TRUE(FileRename(Name(dir / "a.txt"), Name(dir / "a.txt")));
  EXPECT_EQ(FolderNames(dir.path), "a.txt");
  EXPECT_TRUE(FileRename(Name(dir / "a.txt"), Name(dir / "A.TXT")));  // only the letter case
  EXPECT_EQ(FolderNames(dir.path), "A.TXT");
  // Relative names are made full under the current directory; an existing file is replaced.
  WriteBytes(dir / "b", {2});
  {
    InFolder in(dir.path);
    // The content checked afterwards tells the two files apart: 1 came from A.TXT, 2 was the old
    // b.
    EXPECT_TRUE(FileRename(u"A.TXT", Name(dir / "b")));
  }
  EXPECT_EQ(FolderNames(dir.path), "b");
  EXPECT_EQ(ReadBytes(dir / "b"), Bytes{1});
  // A read-only file is not replaced.
  WriteBytes(dir / "c", {3});
  chmod((dir / "b").c_str(), 0444);
  // A plain POSIX rename would replace a read-only target, so this refusal is a rule of FileRename
  // and b must keep its old byte.
  EXPECT_FALSE(FileRename(Name(dir / "c"), Name(dir / "b")));
  EXPECT_EQ(ReadBytes(dir / "b"), Bytes{1});
  EXPECT_FALSE(FileRename(Name(dir / "none"), Name(dir / "d")));
  // Folders move too.
  fs::create_directory(dir / "f");
  WriteBytes(dir / "f/in", {4});
  EXPECT_TRUE(FileRename(Name(dir / "f"), Name(dir / "g")));
  EXPECT_EQ(ReadBytes(dir / "g/in"), Bytes{4});
}

TEST(FileChange, RenameAcrossFileSystems) {
  TempFolder dir;
  struct stat a, b;
  // rename() cannot move a file between devices, so two different st_dev values are needed to
  // reach the path that carries the content over. On one device the test would pass without
  // exercising it.
  if (stat(dir.path.c_str(), &a) || stat("/dev/shm", &b) || a.st_dev == b.st_dev || access("/dev/shm", W_OK))
    GTEST_SKIP() << "no second writable file system";
  // The process id keeps test runs going on at the same time from sharing this file.
  std::string other = "/dev/shm/xn_move_" + std::to_string(getpid());
  WriteBytes(dir / "m", Pattern(300000));
  DateTime t;
  t.year = 2003, t.month = 4, t.day = 5, t.hour = 6, t.minute = 7, t.second = 8;
  ASSERT_TRUE(FileTimeSet(Name(dir / "m"), t));
  EXPECT_TRUE(FileRename(Name(dir / "m"), Name(other)));
  EXPECT_FALSE(fs::exists(dir / "m"));
  EXPECT_EQ(ReadBytes(other), Pattern(300000));
  FileInfo info;
  ASSERT_TRUE(info.getDisk(Name(other)));
  // A freshly written file would carry the current time, so finding 2003 shows that the write time
  // moved along with the content.
  EXPECT_EQ(info.write_time.seconds(), t.seconds());
  // This file lies outside the TempFolder, so it is removed by hand.
  fs::remove(other);
}

TEST(FileChange, RecycleIntoTheHomeTrash) {
  TempFolder dir;
  // Points the home trash into the temporary folder, keeping the user's own trash out of the test.
  // The data folder does not exist yet, so the first recycle has to create it and the Trash
  // folders below it.
  ScopedEnvironment env("XDG_DATA_HOME", (dir / "data").c_str());
  fs::create_directory(dir / "docs");
  fs::create_directory(dir / "docs/sub");
  WriteBytes(dir / "docs/a b%.txt", {1, 2});
  WriteBytes(dir / "docs/sub/x", {3});
  EXPECT_TRUE(FileRecycle(Name(dir / "docs/a b%.txt"), true));
  EXPECT_FALSE(fs::exists(dir / "docs/a b%.txt"));
  EXPECT_EQ(ReadBytes(dir / "data/Trash/files/a b%.txt"), (Bytes{1, 2}));
  std::ifstream info(dir / "data/Trash/info/a b%.txt.trashinfo");
  std::string header, path, date;
  std::getline(info, header), std::getline(info, path), std::getline(info, date);
  EXPECT_EQ(header, "[Trash Info]");
  // The space and the percent sign in the name are percent-encoded as %20 and %25, while the
  // slashes stay as they are. The names of the trashed file and its info file are not encoded.
  EXPECT_EQ(path, "Path=" + dir.path + "/docs/a%20b%25.txt");
  // The length must match before single characters are indexed. "DeletionDate=" takes 13
  // characters, so the year fills 13 to 16, the first dash is at 17 and the T after the
  // ten-character date at 23. The time itself varies and is not compared.
  ASSERT_EQ(date.size(), std::string("DeletionDate=2024-01-01T00:00:00").size());
  EXPECT_EQ(date.substr(0, 13), "DeletionDate=");
  EXPECT_EQ(date[17], '-');
  EXPECT_EQ(date[23], 'T');
  // A second entry of the same name gets a free one; folders go whole.
  WriteBytes(dir / "docs/a b%.txt", {5});
  EXPECT_TRUE(FileRecycle(Name(dir / "docs/a b%.txt"), false));
  // The number follows the whole name, extension included, and the info file takes the same
  // numbered name, so the pair stays matched.
  EXPECT_EQ(ReadBytes(dir / "data/Trash/files/a b%.txt 2"), Bytes{5});
  EXPECT_TRUE(fs::exists(dir / "data/Trash/info/a b%.txt 2.trashinfo"));
  EXPECT_TRUE(FileRecycle(Name(dir / "docs/sub"), false));
  EXPECT_EQ(ReadBytes(dir / "data/Trash/files/sub/x"), Bytes{3});
  EXPECT_FALSE(FileRecycle(Name(dir / "docs/none"), false));
  EXPECT_FALSE(FileRecycle(Str(), false));
  // Both files and the subfolder were moved out, not copied, and the failed calls left nothing
  // behind.
  EXPECT_EQ(FolderNames(dir / "docs"), "");
}
