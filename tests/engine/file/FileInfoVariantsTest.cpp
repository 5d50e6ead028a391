// What FileInfo::get answers in each program: kelvor_editor asks the disk alone, kelvor_tutorial
// the archive set, the disk, then the data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "FileTestSupport.h"
#include "base/Variant.h"
#include "file/FileInfo.h"
#include "platform/DataPath.h"

using namespace XN;
using namespace XNTest;

namespace {
// The data folder for the life of the object, then the one before.
struct DataFolder {
  Str old = DataPath();
  explicit DataFolder(const Str &path) { DataPathSet(path); }
  ~DataFolder() { DataPathSet(old); }
};
}  // namespace

TEST(FileInfoVariants, DiskEntries) {
  TempFolder dir;
  mkdir((dir / "folder").c_str(), 0700);
  WriteBytes(dir / ".hidden", {1, 2});
  chmod((dir / ".hidden").c_str(), 0444);
  int fd = open((dir / "sparse").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);  // 5 GiB of holes
  close(fd);
  struct stat st;
  ASSERT_EQ(stat((dir / "sparse").c_str(), &st), 0);
  struct tm utc;
  gmtime_r(&st.st_mtim.tv_sec, &utc);

  struct Case {
    Str path;
    Bool exists;
    FILE_KIND type;
    Byte attributes;
    Long size;
  };
  const Case cases[] = {
      {Name(dir / "folder"), true, FILE_KIND_FOLDER, 0, 0},
      {Name(dir / "folder/"), true, FILE_KIND_FOLDER, 0, 0},
      {Name(dir.path + "\\folder\\"), true, FILE_KIND_FOLDER, 0, 0},
      {Name(dir / ".hidden"), true, FILE_KIND_FILE, FILE_ATTR_READ_ONLY | FILE_ATTR_HIDDEN, 2},
      {Name(dir / "sparse"), true, FILE_KIND_FILE, 0, 5LL << 30},
      {u"/", true, FILE_KIND_DRIVE, 0, 0},
      {u"C:", false, FILE_KIND_NONE, 0, 0},
      {u"C:\\", false, FILE_KIND_NONE, 0, 0},
      {Name(dir / "missing"), false, FILE_KIND_NONE, 0, 0},
      {Str(), false, FILE_KIND_NONE, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    FileInfo info;
    info.type = FILE_KIND_FILE, info.size = 7, info.attributes = 3, info.write_time.year = 1999;
    EXPECT_EQ(info.get(c.path), c.exists);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(info.attributes, c.attributes);
    EXPECT_EQ(info.size, c.size);
    if (!c.exists || c.type == FILE_KIND_DRIVE) {
      EXPECT_EQ(info.write_time.year, 0);  // zeroed
    }
  }
  FileInfo info;
  ASSERT_TRUE(info.get(Name(dir / "sparse")));
  EXPECT_EQ(info.write_time.year, utc.tm_year + 1900);  // UTC, not local time
  EXPECT_EQ(info.write_time.month, utc.tm_mon + 1);
  EXPECT_EQ(info.write_time.day, utc.tm_mday);
  EXPECT_EQ(info.write_time.hour, utc.tm_hour);
  EXPECT_EQ(info.write_time.minute, utc.tm_min);
  EXPECT_EQ(info.write_time.second, utc.tm_sec);
  chmod((dir / ".hidden").c_str(), 0644);
}

// A relative name that only the data folder holds: the tutorial finds it there, the editor asks
// the disk as named (relative to the current directory) and does not.
TEST(FileInfoVariants, DataFolderOnlyInTheTutorial) {
  TempFolder dir;
  WriteBytes(dir / "only_in_data.bin", {1, 2, 3});
  DataFolder data(Name(dir.path));
  FileInfo info;
  EXPECT_EQ(info.get(u"only_in_data.bin"), !EditorBuild());
  EXPECT_EQ(info.size, EditorBuild() ? 0 : 3);
}
