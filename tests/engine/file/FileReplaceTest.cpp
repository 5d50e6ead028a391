// Saving through a sibling renamed over the target: failures part-way keep the previous file,
// the sibling reaches the disk before the rename, and the file layer's saves by name all go
// that way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "FileTestSupport.h"
#include "file/Compress.h"
#include "cache/Enum.h"
#include "file/FileCopy.h"
#include "file/FileReplace.h"
#include "file/Pak.h"
#include "file/PakCreate.h"
#include "memory/Memb.h"
#include "support/SafeSave.h"

using namespace XN;
using namespace XNTest;
namespace fs = std::filesystem;

namespace {
// More than the File's I/O buffer, so a save takes several descriptor writes.
const Bytes Payload = Pattern(3 * FileBufferSize / 2 + 17);

Bool PutPayload(File &f) { return f.put(Payload.data(), Int(Payload.size())); }

Enum ShapeEnum() {
  EnumElm elms[2];
  elms[0].setName("Round");
  elms[1].setName("Square");
  for (Int i = 0; i < 2; i++) elms[i].id.i[0] = UInt(i + 1);
  Enum e;
  e.create(u"SHAPE", Memp<EnumElm>(elms, 2));
  return e;
}
}  // namespace

TEST(FileReplace, AFailedSaveKeepsThePreviousFile) {
  TempFolder dir;
  std::string path = dir / "target";
  const Bytes old = {'o', 'l', 'd'};
  struct Case {
    const char *what;
    int fail_write, full_from, fail_sync;
    bool writer_ok;
  } cases[] = {
      {"the first write fails", 0, -1, -1, true},
      {"the disk is full after part of the file was written", -1, 3, -1, true},
      {"the flush to the disk fails", -1, -1, 0, true},
      {"the writer reports a failure", -1, -1, -1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, old);
    CountingCalls calls;
    calls.write_cap = 4096;
    calls.fail_write = c.fail_write;
    calls.full_from = c.full_from;
    calls.fail_sync = c.fail_sync;
    {
      UsingCalls using_calls(calls);
      EXPECT_FALSE(SaveFile(Name(path), [&](File &f) { return PutPayload(f) && c.writer_ok; }));
    }
    EXPECT_GT(calls.writes, std::max(c.fail_write, c.full_from));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(fs::exists(path + "@new"));
  }
  CountingCalls calls;
  {
    UsingCalls using_calls(calls);
    EXPECT_TRUE(SaveFile(Name(path), PutPayload));
  }
  EXPECT_EQ(ReadBytes(path), Payload);
  EXPECT_TRUE(calls.syncedAs(path + "@new", path));
  EXPECT_FALSE(fs::exists(path + "@new"));
}

TEST(FileReplace, EdgesOfAReplacement) {
  TempFolder dir;
  std::string path = dir / "target";
  WriteBytes(path, {'o', 'l', 'd'});
  FileReplace replace;
  EXPECT_FALSE(replace.commit());  // nothing begun
  EXPECT_FALSE(replace.begin(Str()));
  EXPECT_FALSE(replace.begin(Name(dir / "missing/target")));
  {
    FileReplace dropped;  // ended without commit: the sibling goes, the target stays
    ASSERT_TRUE(dropped.begin(Name(path)));
    ASSERT_TRUE(PutPayload(dropped.file()));
    EXPECT_TRUE(fs::exists(path + "@new"));
  }
  EXPECT_FALSE(fs::exists(path + "@new"));
  EXPECT_EQ(ReadBytes(path), Bytes({'o', 'l', 'd'}));
  // A second begin drops the first sibling; another suffix names another sibling.
  ASSERT_TRUE(replace.begin(Name(path)));
  ASSERT_TRUE(replace.begin(Name(path), nullptr, u".tmp"));
  EXPECT_FALSE(fs::exists(path + "@new"));
  ASSERT_TRUE(fs::exists(path + ".tmp"));
  ASSERT_TRUE(replace.file().put(Bytes{'n', 'e', 'w'}.data(), 3));
  EXPECT_TRUE(replace.commit());
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_EQ(ReadBytes(path), Bytes({'n', 'e', 'w'}));
  EXPECT_FALSE(replace.commit());  // already ended
}

// A read-only target (mode bits checked, so also under root) is never replaced: not at begin,
// not when it became read-only while the sibling was written, and not written in place where
// a rename could replace it.
TEST(FileReplace, ReadOnlyTargetsAreKept) {
  TempFolder dir;
  std::string path = dir / "target";
  const Bytes old = {'o', 'l', 'd'};
  WriteBytes(path, old);
  FileReplace replace;
  ASSERT_TRUE(replace.begin(Name(path)));
  ASSERT_TRUE(PutPayload(replace.file()));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(replace.commit());
  EXPECT_FALSE(fs::exists(path + "@new"));
  EXPECT_FALSE(replace.begin(Name(path)));
  EXPECT_FALSE(replace.begin(Name(path), nullptr, u"", true));
  EXPECT_FALSE(fs::exists(path + "@new"));
  EXPECT_EQ(ReadBytes(path), old);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // With a sibling and over_read_only the rename replaces it and the new file is read-only.
  ASSERT_TRUE(replace.begin(Name(path), nullptr, u"@new", true));
  ASSERT_TRUE(PutPayload(replace.file()));
  EXPECT_TRUE(replace.commit());
  EXPECT_EQ(ReadBytes(path), Payload);
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
}

// Every save by name of the file layer goes through the sibling.
TEST(FileReplace, FileLayerSavesGoThroughTheSibling) {
  Enum shapes = ShapeEnum();
  ExpectSafeSave("SaveFile", [](const Str &path) { return SaveFile(path, PutPayload); });
  ExpectSafeSave("SafeOverwrite", [](const Str &path) {
    File data(Payload.data(), Int(Payload.size()));
    return SafeOverwrite(data, path, nullptr, nullptr, u"@new", nullptr);
  }, ReadOnlyTarget::Replaced);
  ExpectSafeSave("Enum::save", [&](const Str &path) { return shapes.save(path); }, ReadOnlyTarget::Replaced);
  ExpectSafeSave("Enum::exportHeader", [&](const Str &path) { return shapes.exportHeader(path); });
  ExpectSafeSave("Pak::create", [](const Str &path) {
    Memb<PakFileData> records;
    PakFileData &r = records.New();
    r.name = u"payload";
    r.data.writeMem();
    PutPayload(r.data);
    Pak pak;
    return pak.create(Memp<PakFileData>(records), path, 0, nullptr, COMPRESS_NONE, 0, nullptr, nullptr);
  });
}

TEST(FileReplace, DirectCopiesReachTheDisk) {
  TempFolder dir;
  std::string path = dir / "copy";
  CountingCalls calls;
  {
    UsingCalls using_calls(calls);
    File data(Payload.data(), Int(Payload.size()));
    EXPECT_TRUE(CopyToDisk(data, Name(path), nullptr, nullptr));
  }
  EXPECT_EQ(ReadBytes(path), Payload);
  EXPECT_TRUE(calls.syncedAs(path, path));
  calls.fail_sync = calls.syncs;
  UsingCalls using_calls(calls);
  File data(Payload.data(), Int(Payload.size()));
  EXPECT_FALSE(CopyToDisk(data, Name(path), nullptr, nullptr));
}
