// The read-only SQLite file system: databases inside an archive read like the same file on disk,
// writes fail, and the callbacks' results for short reads, missing names and extension loading.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "../file/PakCreateSupport.h"
#include "file/PakSet.h"
#include "net/SocketStart.h"
#include "sql/SQL.h"
#include "sql/SQLiteVFS.h"

namespace {
using XN::Int;
using XN::Str;
using XNTest::Chars;
using XNTest::Name;

// Every row of the table as text, one line per row.
std::string Rows(XN::SQL &sql) {
  // The fixed order of the query makes the result comparable between two connections. Every row
  // ends in one line break, so counting those counts the rows.
  std::string out;
  EXPECT_TRUE(sql.command(Str("SELECT id, name, value FROM items ORDER BY id")));
  while (sql.getNextRow()) {
    for (Int c = 0; c < 3; c++) {
      Str text;
      EXPECT_TRUE(sql.getCol(c, text));
      out += Chars(XN::Str8(text)) + (c < 2 ? " " : "\n");
    }
  }
  return out;
}

// A database file written on disk, then packed into an archive loaded into the archive set,
// and a current folder where the name is not on disk.
struct ArchivedDatabase : testing::Test {
  // The database is written to `source` and the archive to `archive`, while `elsewhere` stays
  // empty: with it as the current folder, the plain name shop.db can be found in the archive
  // alone.
  XNTest::TempFolder source, elsewhere, archive;
  std::string disk_rows;
  Str pak_name;

  void SetUp() override {
    // Shutting down the network layer removes the file system for the whole process, so each test
    // registers it again and does not depend on which tests ran before.
    XN::SQLiteVFSRegister();
    XN::SQL sql;
    ASSERT_TRUE(sql.connectSQLite(Name(source / "shop.db")));
    ASSERT_TRUE(sql.command(Str("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, value REAL)")));
    // Counts i from 1 to 500 inside SQLite and stores i * 0.5, so row 3 is "item 3" with 1.5.
    ASSERT_TRUE(sql.command(Str("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                "INSERT INTO items SELECT i, 'item ' || i, i * 0.5 FROM n")));
    disk_rows = Rows(sql);
    // Closes the database before its folder is packed, so the archive gets a finished file that
    // nobody is writing to.
    sql.del();
    XN::Pak pak;
    ASSERT_TRUE(XNTest::CreateFromFolder(pak, source.path, archive / "shop.pak"));
    pak_name = Name(archive / "shop.pak");
    ASSERT_TRUE(XN::Paks.addTry(pak_name));
  }
  // The archive set is shared by the whole process, so the archive has to leave it before the next
  // test. This runs ahead of the members' destructors, while the folder with the archive still
  // exists.
  void TearDown() override { XN::Paks.remove(pak_name); }
};

TEST_F(ArchivedDatabase, OpensReadOnlyWithTheRowsOfTheFileOnDisk) {
  XNTest::InFolder in(elsewhere.path);
  XN::SQL sql;
  ASSERT_TRUE(sql.connectSQLite(Str(u"shop.db")));
  EXPECT_EQ(Rows(sql), disk_rows);
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_EQ(std::count(disk_rows.begin(), disk_rows.end(), '\n'), 500);

  Str messages;
  Int error = 0;
  EXPECT_FALSE(sql.command(Str("INSERT INTO items VALUES (1000, 'new', 1)"), &messages, &error));
  EXPECT_EQ(Chars(XN::Str8(messages)), "attempt to write a readonly database");
  EXPECT_EQ(error, SQLITE_READONLY);
  EXPECT_EQ(Rows(sql), disk_rows) << "still readable after the refused write";
}

TEST_F(ArchivedDatabase, TwentyDatabasesOpenAtOnce) {
  XNTest::InFolder in(elsewhere.path);
  // All twenty stay open until the end, and the rows are read after the last one has opened, so
  // the open files must not share a position or a buffer.
  std::vector<std::unique_ptr<XN::SQL>> open;
  for (int i = 0; i < 20; i++) {
    open.push_back(std::make_unique<XN::SQL>());
    ASSERT_TRUE(open.back()->connectSQLite(Str(u"shop.db")));
  }
  for (auto &sql : open) EXPECT_EQ(Rows(*sql), disk_rows);
}

// An open file of the file system, driven through its callbacks.
struct VfsFile {
  sqlite3_vfs *vfs = nullptr;
  // SQLite leaves the memory of an open file to the caller. Elements of this type give it an
  // alignment that suits any structure the file system keeps there.
  std::vector<std::max_align_t> record;
  // Stays -1 when the file system is not found, which no SQLite result code equals.
  int opened = -1;
  sqlite3_file *file() { return reinterpret_cast<sqlite3_file *>(record.data()); }

  explicit VfsFile(const std::string &name) {
    XN::SQLiteVFSRegister();
    vfs = sqlite3_vfs_find(XN::SQLiteVFSName);
    if (!vfs) return;
    // The division rounds down and the added element makes up for it: 40 bytes in units of 16 give
    // 2 + 1 = 3 units, or 48 bytes. New elements are zeroed, so pMethods is null before xOpen
    // runs.
    record.resize(size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    int flags = 0;
    opened = vfs->xOpen(vfs, name.c_str(), file(), SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
  }
  ~VfsFile() {
    // Methods are set just for a file that needs closing, so a null pointer means there is nothing
    // to do. `vfs` is tested first because without it the record is empty and must not be read.
    if (vfs && file()->pMethods) file()->pMethods->xClose(file());
  }
};

TEST(SQLiteVFS, ReadsPastTheEndAreShortAndZeroFilled) {
  XNTest::TempFolder folder;
  XNTest::WriteBytes(folder / "ten.bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  VfsFile f(folder / "ten.bin");
  ASSERT_EQ(f.opened, SQLITE_OK);
  const sqlite3_io_methods *m = f.file()->pMethods;
  sqlite3_int64 size = 0;
  EXPECT_EQ(m->xFileSize(f.file(), &size), SQLITE_OK);
  EXPECT_EQ(size, 10);
  struct Case {
    int amount;
    sqlite3_int64 offset;
    int result;
    std::vector<XN::Byte> want;
  };
  // A read that gets some of its bytes is a short read: from offset 8 of ten bytes come 9 and 10,
  // then zeros. One that starts at the end, past it or before the beginning gets none and is a
  // read error. The buffer is zeroed in both cases, which SQLite demands for short reads.
  const Case cases[] = {
      {4, 2, SQLITE_OK, {3, 4, 5, 6}},
      {4, 8, SQLITE_IOERR_SHORT_READ, {9, 10, 0, 0}},
      {4, 10, SQLITE_IOERR_READ, {0, 0, 0, 0}},
      {4, 100, SQLITE_IOERR_READ, {0, 0, 0, 0}},
      {4, -1, SQLITE_IOERR_READ, {0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    // Starts as 0xEE, so the expected zeros have to be written by the read itself.
    std::vector<XN::Byte> got(size_t(c.amount), 0xEE);
    EXPECT_EQ(m->xRead(f.file(), got.data(), c.amount, c.offset), c.result) << c.offset;
    EXPECT_EQ(got, c.want) << c.offset;
  }
  EXPECT_EQ(m->xWrite(f.file(), "x", 1, 0), SQLITE_IOERR_WRITE);
  // Starts at a value other than 0, so the callback has to write its answer that no lock is held.
  int reserved = 5;
  EXPECT_EQ(m->xCheckReservedLock(f.file(), &reserved), SQLITE_OK);
  EXPECT_EQ(reserved, 0);
}

TEST(SQLiteVFS, AMissingNameCannotOpen) {
  XNTest::TempFolder folder;
  VfsFile f(folder / "missing.db");
  EXPECT_EQ(f.opened, SQLITE_CANTOPEN);
}

TEST(SQLiteVFS, TheFileSystemsOwnAnswers) {
  XN::SQLiteVFSRegister();
  sqlite3_vfs *vfs = sqlite3_vfs_find(XN::SQLiteVFSName);
  ASSERT_NE(vfs, nullptr);
  EXPECT_EQ(vfs->iVersion, 1);
  EXPECT_EQ(vfs->mxPathname, 2048);
  // A null name asks for the default file system; databases opened without naming one must keep
  // using that.
  EXPECT_NE(sqlite3_vfs_find(nullptr), vfs) << "not the default";
  char text[64];
  vfs->xDlError(vfs, int(sizeof text), text);
  EXPECT_STREQ(text, "Loadable extensions are not supported");
  // The size includes the terminator, so 9 leaves room for the eight letters of the first word.
  vfs->xDlError(vfs, 9, text);
  EXPECT_STREQ(text, "Loadable");
  EXPECT_EQ(vfs->xDlOpen(vfs, "x"), nullptr);
  // Starts at 1, because the call returns SQLITE_OK and gives its real answer, that the file does
  // not exist, through this variable.
  int exists = 1;
  EXPECT_EQ(vfs->xAccess(vfs, "anything", SQLITE_ACCESS_EXISTS, &exists), SQLITE_OK);
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(vfs->xDelete(vfs, "anything", 0), SQLITE_IOERR_DELETE);
  // A path that is too long is cut to the buffer and still reported as success: 4 characters hold
  // "abc" and the terminator.
  EXPECT_EQ(vfs->xFullPathname(vfs, "abcdef", 4, text), SQLITE_OK);
  EXPECT_STREQ(text, "abc");
}

// With no calls installed, the network layer's registration at pre-create adds the file system
// and its shut-down removes it; a second shut-down changes nothing.
TEST(SQLiteVFS, TheNetworkLayersRegistrationAndShutDown) {
  XN::SocketCallsSet(nullptr);
  // Earlier tests may have left the file system registered, so this first shut-down brings about
  // the known starting state that the next line checks.
  XN::ShutSocket();
  EXPECT_EQ(sqlite3_vfs_find(XN::SQLiteVFSName), nullptr);
  XN::SQLiteVFSRegister();
  EXPECT_NE(sqlite3_vfs_find(XN::SQLiteVFSName), nullptr);
  XN::ShutSocket();
  EXPECT_EQ(sqlite3_vfs_find(XN::SQLiteVFSName), nullptr);
  XN::ShutSocket();
  EXPECT_EQ(sqlite3_vfs_find(XN::SQLiteVFSName), nullptr);
}
}  // namespace
