// File copies, replacements, folder copies, mirrors and moves, and archive extraction, in
// temporary folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "FileTestSupport.h"
#include "PakFixture.h"
#include "file/FileChange.h"
#include "file/FolderCopy.h"
#include "file/Pak.h"
#include "file/PakSet.h"
#include "thread/ReadWriteLock.h"

using namespace XN;
using namespace XNTest;
namespace fs = std::filesystem;

namespace {
// Only the year and the second vary, so two stamps of one year differ by exactly their seconds:
// At(2015, 22) is 2 seconds after At(2015, 20).
DateTime At(Int year, Byte second) {
  DateTime t;
  t.year = year, t.month = 3, t.day = 4, t.hour = 5, t.minute = 6, t.second = second;
  return t;
}
// Asks the disk alone, and gives -1 when the lookup fails, so a missing file can't match an
// expected stamp.
Long WriteSeconds(const std::string &path) {
  FileInfo info;
  return info.getDisk(Name(path)) ? info.write_time.seconds() : -1;
}
}  // namespace

TEST(SafeOverwrite, ReplacesReadOnlyHiddenFilesAndKeepsTheOldOneOnFailure) {
  TempFolder dir;
  Str dest = dir.file(".cfg", {1, 1, 1});
  ASSERT_TRUE(FileAttribSet(dest, FILE_ATTR_READ_ONLY | FILE_ATTR_HIDDEN));
  Bytes next = Pattern(100000);
  DateTime t = At(2020, 10);
  {
    File src(next.data(), Int(next.size()));
    EXPECT_TRUE(SafeOverwrite(src, dest, &t, nullptr, u"@new", nullptr));
  }
  EXPECT_EQ(ReadBytes(dir / ".cfg"), next);
  EXPECT_EQ(FileAttribGet(dest), FILE_ATTR_READ_ONLY | FILE_ATTR_HIDDEN);
  EXPECT_EQ(WriteSeconds(dir / ".cfg"), t.seconds());
  EXPECT_FALSE(fs::exists(dir / ".cfg@new"));
  // A write that fails part-way: the written sibling goes, the old file stays as it was.
  {
    CountingCalls calls;
    // Counts writes from 0, so the very first write made through this table fails; the table is in
    // use only until the block ends, and the checks below run without it.
    calls.fail_write = 0;
    UsingCalls using_calls(calls);
    const Bytes bytes = Pattern(5);
    File src(bytes.data(), 5);
    EXPECT_FALSE(SafeOverwrite(src, dest, nullptr, nullptr, u"@new", nullptr));
    // Shows that a write was really attempted, so the false result above doesn't come from an
    // earlier refusal such as a failed open.
    EXPECT_GE(calls.writes, 1);
  }
  EXPECT_EQ(ReadBytes(dir / ".cfg"), next);
  EXPECT_EQ(FileAttribGet(dest), FILE_ATTR_READ_ONLY | FILE_ATTR_HIDDEN);
  EXPECT_FALSE(fs::exists(dir / ".cfg@new"));
  File empty;
  EXPECT_FALSE(SafeOverwrite(empty, Str(), nullptr, nullptr, u"@new", nullptr));
}

TEST(SafeOverwrite, ReleasesTheLock) {
  TempFolder dir;
  ReadWriteLock lock;
  const Bytes bytes = Pattern(10);
  // Tried with an empty suffix and with a real one, since the lock has to be free again after
  // either kind of call.
  for (const char *suffix : {"", "~"}) {
    File src(bytes.data(), 10);
    EXPECT_TRUE(SafeOverwrite(src, Name(dir / "f"), nullptr, nullptr, Name(suffix), &lock));
    // The lock is taken from a second thread because a lock that its owner may re-enter would let
    // this thread in even if it were still held. A lock left held makes join wait forever, so the
    // failure shows as a hang.
    std::thread other([&] {
      lock.enterWrite();
      lock.leaveWrite();
    });
    other.join();
  }
  EXPECT_EQ(ReadBytes(dir / "f"), Pattern(10));
}

TEST(FileCopy, NeverWritesOntoItsOwnSource) {
  TempFolder dir;
  fs::create_directory(dir / "d");
  WriteBytes(dir / "d/a.txt", Pattern(1000));
  fs::create_hard_link(dir / "d/a.txt", dir / "d/hard");
  PositionCipher cipher;
  // The row "d\\a.txt" names the source only while the temporary folder is the current directory.
  InFolder in(dir.path);
  // With same_cipher no cipher is passed for either side, so source and destination would hold the
  // same bytes and the copy counts as already done. Otherwise only the destination is ciphered,
  // which would mean rewriting the source in place, so the copy must be refused.
  struct Case {
    std::string dest;
    bool same_cipher, expected;
  } cases[] = {
      {dir / "d/a.txt", true, true},
      {dir / "d/./x/../a.txt", true, true},
      {dir / "d//a.txt", false, false},
      {"d\\a.txt", true, true},  // relative: under the current directory
      {dir / "d/hard", true, true},  // another name of the same file
      {dir / "d/hard", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dest);
    EXPECT_EQ(FileCopy(Name(dir / "d/a.txt"), Name(c.dest), COPY_OVERWRITE, nullptr, c.same_cipher ? nullptr : &cipher), c.expected);
    // Checked after refused copies too: returning false isn't enough if the source was already cut
    // or ciphered.
    EXPECT_EQ(ReadBytes(dir / "d/a.txt"), Pattern(1000));
  }
  // Another letter case names another file here.
  EXPECT_TRUE(FileCopy(Name(dir / "d/a.txt"), Name(dir / "d/A.txt"), COPY_OVERWRITE));
  EXPECT_EQ(ReadBytes(dir / "d/A.txt"), Pattern(1000));
  EXPECT_EQ(ReadBytes(dir / "d/a.txt"), Pattern(1000));
}

TEST(FileCopy, ModesTimesAndAttributes) {
  TempFolder dir;
  Str src = dir.file("src", {1, 2, 3}), dest = Name(dir / "dest");
  ASSERT_TRUE(FileTimeSet(src, At(2015, 20)));
  // The first call creates dest and succeeds; the second finds it there and returns false, leaving
  // it alone.
  EXPECT_TRUE(FileCopy(src, dest, COPY_KEEP_EXISTING));
  EXPECT_FALSE(FileCopy(src, dest, COPY_KEEP_EXISTING));
  EXPECT_EQ(WriteSeconds(dir / "dest"), At(2015, 20).seconds());
  EXPECT_FALSE(FileCopy(Name(dir / "none"), Name(dir / "x"), COPY_OVERWRITE));
  // Equal sizes: 1 second apart counts as equal, 2 seconds as different.
  struct Case {
    // The source is stamped at second 20 and both files hold 3 bytes, so only the time decides: 19
    // and 21 are 1 second away and keep the 9s, 18 and 22 are 2 away and get the source's bytes.
    Byte dest_second;
    Bytes expected;
  } cases[] = {{21, {9, 9, 9}}, {19, {9, 9, 9}}, {22, {1, 2, 3}}, {18, {1, 2, 3}}};
  for (const Case &c : cases) {
    // Each row starts from the 9s again, as a copy in an earlier row may have replaced them. The
    // time is set after the write because writing stamps the file with the current time.
    WriteBytes(dir / "dest", {9, 9, 9});
    ASSERT_TRUE(FileTimeSet(dest, At(2015, c.dest_second)));
    EXPECT_TRUE(FileCopy(src, dest, COPY_IF_DIFFERENT));
    EXPECT_EQ(ReadBytes(dir / "dest"), c.expected) << int(c.dest_second);
  }
  // A read-only source gives a read-only copy; with a suffix a read-only destination is
  // replaced too.
  ASSERT_TRUE(FileAttribSet(src, FILE_ATTR_READ_ONLY));
  EXPECT_TRUE(FileCopy(src, dest, COPY_OVERWRITE));
  EXPECT_EQ(FileAttribGet(dest), FILE_ATTR_READ_ONLY);
  // Only the source becomes writable again, so that it can be rewritten; dest is still read-only
  // from the copy above and takes the source's cleared attributes when replaced.
  ASSERT_TRUE(FileAttribSet(src, 0));
  WriteBytes(dir / "src", {4});
  EXPECT_TRUE(FileCopy(src, dest, COPY_OVERWRITE, nullptr, nullptr, u"~"));
  EXPECT_EQ(ReadBytes(dir / "dest"), Bytes{4});
  EXPECT_EQ(FileAttribGet(dest), 0);
  EXPECT_FALSE(fs::exists(dir / "dest~"));
  // Ciphers on both sides.
  PositionCipher a, b;
  // 70000 bytes are more than one 65536-byte file buffer, so the cipher position has to carry on
  // correctly from one buffer to the next.
  WriteBytes(dir / "plain", Pattern(70000));
  EXPECT_TRUE(FileCopy(Name(dir / "plain"), Name(dir / "ciphered"), COPY_OVERWRITE, nullptr, &b));
  EXPECT_EQ(ReadBytes(dir / "ciphered"), b.encrypted(Pattern(70000)));
  // The cipher given here applies to the first file. Without it the stored bytes are compared as
  // they are and differ, though the sizes match.
  EXPECT_TRUE(FileEqual(Name(dir / "ciphered"), Name(dir / "plain"), &a));
  EXPECT_FALSE(FileEqual(Name(dir / "ciphered"), Name(dir / "plain")));
  EXPECT_FALSE(FileEqual(Name(dir / "plain"), Name(dir / "none")));
}

TEST(FolderCopy, CopiesMirrorsAndMoves) {
  TempFolder dir, outside;
  // Parents come first, since create_directory makes just one level.
  for (const char *f : {"s", "s/sub", "s/sub/deep"}) fs::create_directory(dir / f);
  WriteBytes(dir / "s/a", {1});
  WriteBytes(dir / "s/sub/b", {2});
  WriteBytes(dir / "s/sub/deep/c", {3});
  WriteBytes(outside / "o", {9});
  // The file "o" behind the link shows whether a copy or move went through it into the outside
  // folder.
  fs::create_directory_symlink(outside.path, dir / "s/link");
  // Tree lists paths in order, a folder as "name/" and a file as "name=" followed by its bytes; a
  // linked folder appears as "link/" with nothing beneath it.
  const std::string copied = "a=1 sub/ sub/b=2 sub/deep/ sub/deep/c=3";
  const std::string with_extra = "a=1 extra=5 sub/ sub/b=2 sub/deep/ sub/deep/c=3";
  const std::string with_link = "a=1 link/ sub/ sub/b=2 sub/deep/ sub/deep/c=3";

  EXPECT_TRUE(FolderCopy(Name(dir / "s"), Name(dir / "c/x"), COPY_OVERWRITE));
  EXPECT_EQ(Tree(dir / "c/x"), copied);  // the linked folder is left out
  WriteBytes(dir / "c/x/extra", {5});
  EXPECT_TRUE(FolderCopy(Name(dir / "s"), Name(dir / "c/x"), COPY_IF_DIFFERENT));
  EXPECT_EQ(Tree(dir / "c/x"), with_extra);  // nothing deleted

  // A mirror removes what src lacks and what has another kind there.
  fs::remove(dir / "c/x/a");
  fs::create_directory(dir / "c/x/a");  // a folder where src has a file
  WriteBytes(dir / "c/x/sub/deep/old", {6});
  // Three things must go for the trees to match: the file "extra", the file "sub/deep/old" and the
  // folder "a" that stands in a file's place. The trailing separator names the same folder.
  EXPECT_TRUE(FolderReplace(Name(dir / "s"), Name(dir / "c/x/"), COPY_OVERWRITE));
  EXPECT_EQ(Tree(dir / "c/x"), copied);

  // Into its own subfolder: nothing changes.
  PositionCipher cipher;
  std::string before = Tree(dir / "s");
  EXPECT_FALSE(FolderReplace(Name(dir / "s"), Name(dir / "s/sub/in"), COPY_OVERWRITE));
  EXPECT_FALSE(FolderMove(Name(dir / "s"), Name(dir / "s/sub")));
  // A folder moved or mirrored onto itself has nothing to do and succeeds, but with a cipher on
  // one side its files would have to be rewritten in place, so that call fails, as it does in
  // FileCopy.
  EXPECT_TRUE(FolderMove(Name(dir / "s"), Name(dir / "s/")));
  EXPECT_TRUE(FolderReplace(Name(dir / "s"), Name(dir / "s"), COPY_OVERWRITE));
  EXPECT_FALSE(FolderReplace(Name(dir / "s"), Name(dir / "s"), COPY_OVERWRITE, nullptr, &cipher));
  EXPECT_EQ(Tree(dir / "s"), before);

  // A move takes everything, the link as a link, and removes src.
  EXPECT_TRUE(FolderMove(Name(dir / "s"), Name(dir / "m/n")));
  EXPECT_FALSE(fs::exists(dir / "s"));
  EXPECT_EQ(Tree(dir / "m/n"), with_link);
  EXPECT_TRUE(fs::is_symlink(dir / "m/n/link"));
  // A move that followed the link would have taken this file along or removed it.
  EXPECT_EQ(ReadBytes(outside / "o"), Bytes{9});
  EXPECT_FALSE(FolderMove(Name(dir / "s"), Name(dir / "t")));  // missing
  fs::create_directory(dir / "empty");
  // A folder with nothing in it gives false, just like a missing one.
  EXPECT_FALSE(FolderMove(Name(dir / "empty"), Name(dir / "t")));
}

TEST(PakExtract, WritesEntriesWithTheirStoredTimes) {
  PakFixture fixture;
  Bytes archive = fixture.write({
      {"Data/img/a.png", {1, 2}},
      {"Data/b.txt", {3}},
      {"Data/gone.txt", {}, PAK_FILE_REMOVED},
      {"Empty", {}, PAK_FILE_FOLDER},
      {"root.bin", Pattern(5000)},
  });
  Pak pak;
  ASSERT_TRUE(pak.loadMem(archive.data(), Int(archive.size())));
  TempFolder dir;
  EXPECT_TRUE(pak.extractAll(Name(dir / "out"), COPY_OVERWRITE));
  // Bytes are written in decimal with no separator, so {1, 2} reads "12"; the lambda builds the
  // same text for the 5000 pattern bytes. The removed entry must not appear, while the folder
  // entry appears even though it is empty.
  EXPECT_EQ(Tree(dir / "out"), "Data/ Data/b.txt=3 Data/img/ Data/img/a.png=12 Empty/ root.bin=" + [] {
    std::string s;
    for (Byte b : Pattern(5000)) s += std::to_string(b);
    return s;
  }());
  for (const char *path : {"Data/img/a.png", "Data/b.txt", "root.bin"}) {
    const PakFile *e = pak.find(Name(path));
    ASSERT_TRUE(e);
    EXPECT_EQ(WriteSeconds(dir / (std::string("out/") + path)), e->modify_time_utc.seconds()) << path;
  }
  // Keeping existing files counts as done; a different file is replaced under COPY_IF_DIFFERENT.
  WriteBytes(dir / "out/Data/b.txt", {7});
  // Unlike FileCopy, which returns false under COPY_KEEP_EXISTING when the destination exists,
  // extract returns true here and leaves the 7 in place.
  EXPECT_TRUE(pak.extract(u"Data/b.txt", Name(dir / "out/Data/b.txt"), COPY_KEEP_EXISTING));
  EXPECT_EQ(ReadBytes(dir / "out/Data/b.txt"), Bytes{7});
  // The entry is found despite the other letter case and the backslash. Old and new content are
  // both one byte long, so the write time has to reveal the difference.
  EXPECT_TRUE(pak.extract(u"data\\B.TXT", Name(dir / "out/Data/b.txt"), COPY_IF_DIFFERENT, nullptr, u"~"));
  EXPECT_EQ(ReadBytes(dir / "out/Data/b.txt"), Bytes{3});
  EXPECT_FALSE(pak.extract(u"Data/none", Name(dir / "x"), COPY_OVERWRITE));
  // A removed entry is refused just like a name the archive doesn't have.
  EXPECT_FALSE(pak.extract(u"Data/gone.txt", Name(dir / "x"), COPY_OVERWRITE));
  // A folder entry onto a file fails.
  WriteBytes(dir / "file", {1});
  EXPECT_FALSE(pak.extract(u"Empty", Name(dir / "file"), COPY_OVERWRITE));
}

TEST(FileCopy, FromTheArchiveSet) {
  PakFixture fixture;
  Bytes archive = fixture.write({{"Packed/x.bin", {4, 5, 6}}});
  ASSERT_TRUE(Paks.addMemTry(archive.data(), Int(archive.size())));
  TempFolder dir;
  // The destination doesn't exist yet, so COPY_IF_DIFFERENT copies; the name is relative and
  // resolves to the entry in the archive added above.
  EXPECT_TRUE(FileCopy(u"Packed/x.bin", Name(dir / "x"), COPY_IF_DIFFERENT));
  EXPECT_EQ(ReadBytes(dir / "x"), (Bytes{4, 5, 6}));
  FileInfo info;
  // Looks the name up in the archive set, whereas WriteSeconds reads the copy on the disk, so the
  // two times come from separate places.
  ASSERT_TRUE(info.get(u"Packed/x.bin"));
  EXPECT_EQ(WriteSeconds(dir / "x"), info.write_time.seconds());
  EXPECT_TRUE(FileEqual(u"Packed/x.bin", Name(dir / "x")));
  // Paks outlives this test but the archive bytes are local, so the archive is taken out, by its
  // data address, before they are freed.
  EXPECT_TRUE(Paks.removeMem(archive.data()));
}
