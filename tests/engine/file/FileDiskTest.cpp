// File over disk files, observed through a counting descriptor-call table: the read and write
// buffering, positioning inside the buffered window, failed writes, append, the writers' lock,
// names found without regard to case, the data folder and the stopping opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ExactText.h"
#include "FileTestSupport.h"
#include "application/Application.h"
#include "services/Language.h"
#include "platform/DataPath.h"
#include "file/File.h"

using namespace XN;
using namespace XNTest;

namespace {
// A file of pattern bytes, opened for reading or created for writing, with the descriptor calls
// counted.
class FileDiskCounted : public testing::Test {
 protected:
  TempFolder dir;
  CountingCalls calls;
  UsingCalls using_calls{calls};
  Bytes data;
  Str name;
  File f;

  void open(size_t size) {
    data = Pattern(size);
    name = dir.file("data.bin", data);
    ASSERT_TRUE(f.readStd(name));
  }
  void create(size_t size) {
    data = Pattern(size);
    name = Name(dir / "out.bin");
    ASSERT_TRUE(f.write(name));
  }
  Bytes written() const { return ReadBytes(dir / "out.bin"); }
};
}  // namespace

TEST_F(FileDiskCounted, HalfABufferOrMoreIsReadStraightIntoTheCaller) {
  open(200000);
  EXPECT_EQ(f.size(), 200000);
  EXPECT_EQ(f.memUsage(), FileBufferSize);
  Bytes out(65536);
  ASSERT_TRUE(f.get(out.data(), 32768));
  EXPECT_EQ(calls.read_sizes, (std::vector<Long>{32768}));  // one read, no copy through the buffer
  EXPECT_TRUE(std::equal(out.begin(), out.begin() + 32768, data.begin()));

  ASSERT_TRUE(f.readStd(name));
  calls.read_sizes.clear();
  ASSERT_TRUE(f.get(out.data(), 32767));
  EXPECT_EQ(calls.read_sizes, (std::vector<Long>{65536}));  // one buffer fill
  ASSERT_TRUE(f.get(out.data() + 32767, 32769));            // the rest of the buffer: no call
  EXPECT_EQ(calls.read_sizes.size(), 1u);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
  // What is left after the buffered bytes comes in one read when it is half a buffer or more.
  Bytes tail(200000 - 65536);
  ASSERT_TRUE(f.get(tail.data(), Int(tail.size())));
  EXPECT_EQ(calls.read_sizes, (std::vector<Long>{65536, Long(tail.size())}));
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), data.begin() + 65536));
  EXPECT_TRUE(f.end());
}

TEST_F(FileDiskCounted, ShortSeekBackInsideTheWindowMakesNoCall) {
  open(100000);
  for (Int i = 0; i < 100; i++) ASSERT_EQ(f.getByte(), data[i]);
  int before = calls.systemCalls();
  ASSERT_TRUE(f.pos(90));
  for (Int i = 90; i < 100; i++) ASSERT_EQ(f.getByte(), data[i]);
  ASSERT_TRUE(f.pos(65000));  // forward inside the buffered bytes
  EXPECT_EQ(f.getByte(), data[65000]);
  EXPECT_EQ(calls.systemCalls(), before);

  ASSERT_TRUE(f.pos(80000));  // outside: one seek, then one buffer fill
  EXPECT_EQ(calls.seeks, 1);
  EXPECT_EQ(f.getByte(), data[80000]);
  EXPECT_EQ(calls.systemCalls(), before + 2);
  ASSERT_TRUE(f.pos(5));  // back past the window's start
  EXPECT_EQ(f.getByte(), data[5]);
  EXPECT_EQ(calls.seeks, 2);
}

TEST(FileDisk, SkipsAndReadsPastTheEnd) {
  TempFolder dir;
  Bytes data = Pattern(1000);
  File f;
  ASSERT_TRUE(f.readStd(dir.file("a.bin", data)));
  EXPECT_EQ(f.getByte(), data[0]);
  EXPECT_EQ(f.getBytes(nullptr, 500), 500);
  EXPECT_EQ(f.getByte(), data[501]);
  EXPECT_EQ(f.getBytes(nullptr, 5000), 5000);
  EXPECT_EQ(f.pos(), 5502);
  Byte b;
  EXPECT_EQ(f.getBytes(&b, 1), 0);
  EXPECT_TRUE(f.pos(999));
  EXPECT_EQ(f.getByte(), data[999]);
  EXPECT_TRUE(f.ok());
}

TEST_F(FileDiskCounted, WritesGoThroughTheBufferOrStraightWhenLarge) {
  create(300000);
  for (Int i = 0; i < 1000; i++) ASSERT_TRUE(f.put(data.data() + i * 10, 10));
  EXPECT_EQ(calls.writes, 0);
  ASSERT_TRUE(f.put(data.data() + 10000, 55536));  // fills the buffer: one write of it
  EXPECT_EQ(calls.write_sizes, (std::vector<Long>{65536}));
  ASSERT_TRUE(f.put(data.data() + 65536, 100000));  // empty buffer, a whole one or more: straight
  EXPECT_EQ(calls.write_sizes, (std::vector<Long>{65536, 100000}));
  ASSERT_TRUE(f.put(data.data() + 165536, 100));     // small again: buffered
  ASSERT_TRUE(f.put(data.data() + 165636, 134364));  // fills the buffer, then the rest straight
  EXPECT_EQ(calls.write_sizes, (std::vector<Long>{65536, 100000, 65536, 68928}));
  EXPECT_EQ(f.size(), 300000);
  EXPECT_EQ(f.pos(), 300000);
  f.del();
  EXPECT_EQ(calls.writes, 4);  // nothing was left waiting
  EXPECT_EQ(written(), data);
}

TEST_F(FileDiskCounted, FailedWritesAreReported) {
  create(70000);
  calls.fail_write = 0;
  EXPECT_FALSE(f.put(data.data(), 70000));  // straight write refused
  EXPECT_FALSE(f.ok());
  EXPECT_EQ(f.pos(), 0);

  ASSERT_TRUE(f.write(name));
  EXPECT_TRUE(f.ok());
  ASSERT_TRUE(f.put(data.data(), 10));
  calls.fail_write = calls.writes;
  EXPECT_FALSE(f.flushOK());
  calls.fail_write = -1;
  EXPECT_TRUE(f.flushOK());  // still waiting, written now
  EXPECT_EQ(written(), Bytes(data.begin(), data.begin() + 10));

  // A flush that fails inside pos clears ok and drops the waiting bytes.
  ASSERT_TRUE(f.put(data.data() + 10, 5));
  calls.fail_write = calls.writes;
  EXPECT_TRUE(f.pos(0));
  EXPECT_FALSE(f.ok());
  calls.fail_write = -1;
  EXPECT_TRUE(f.flushOK());
  f.del();
  EXPECT_EQ(written(), Bytes(data.begin(), data.begin() + 10));
}

TEST_F(FileDiskCounted, ShortWritesKeepTheRestWaiting) {
  create(3000);
  ASSERT_TRUE(f.put(data.data(), 3000));
  calls.write_cap = 1000;
  EXPECT_FALSE(f.flush());
  EXPECT_EQ(written().size(), 1000u);
  calls.write_cap = -1;
  EXPECT_TRUE(f.flush());
  EXPECT_EQ(written(), data);
}

TEST(FileDisk, AppendWritesAtTheEndAndWriteStartsAfresh) {
  TempFolder dir;
  WriteBytes(dir / "log.bin", {1, 2, 3});
  File f;
  ASSERT_TRUE(f.append(Name(dir / "log.bin")));
  EXPECT_EQ(f.size(), 3);
  EXPECT_EQ(f.pos(), 3);
  f.putByte(4);
  f.del();
  EXPECT_EQ(ReadBytes(dir / "log.bin"), (Bytes{1, 2, 3, 4}));
  ASSERT_TRUE(f.append(Name(dir / "new.bin")));  // created when absent
  f.putByte(9);
  ASSERT_TRUE(f.write(Name(dir / "log.bin")));  // the next open closes and flushes new.bin
  EXPECT_EQ(ReadBytes(dir / "new.bin"), Bytes{9});
  EXPECT_EQ(f.size(), 0);
  f.putByte(5);
  f.close();
  EXPECT_EQ(ReadBytes(dir / "log.bin"), Bytes{5});
  // A File opened for writing reads nothing.
  ASSERT_TRUE(f.append(Name(dir / "log.bin")));
  ASSERT_TRUE(f.pos(0));
  Byte b;
  EXPECT_EQ(f.getBytes(&b, 1), 0);
}

TEST(FileDisk, ASecondWriterIsRefusedReadersAreNot) {
  TempFolder dir;
  Str name = Name(dir / "shared.bin");
  File first;
  ASSERT_TRUE(first.write(name));
  first.putInt(1234);
  ASSERT_TRUE(first.flushOK());
  File second;
  EXPECT_FALSE(second.write(name));
  EXPECT_FALSE(second.append(name));
  EXPECT_EQ(second.storage(), FILE_STORAGE_NONE);
  EXPECT_EQ(ReadBytes(dir / "shared.bin").size(), 4u);  // the refused writer cut nothing
  File reader;
  ASSERT_TRUE(reader.readStd(name));
  EXPECT_EQ(reader.getInt(), 1234);
  first.del();
  EXPECT_TRUE(second.write(name));
}

TEST(FileDisk, NamesAreFoundWithoutRegardToCase) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "Data/Modules");
  WriteBytes(dir / "Data/Modules/Test.modules", {1});
  WriteBytes(dir / "Data/Żółw.bin", {2});
  File f;
  ASSERT_TRUE(f.readStd(Name(dir / "data\\MODULES/test.Modules")));
  EXPECT_EQ(f.getByte(), 1);
  ASSERT_TRUE(f.readStd(Name(dir / "DATA/żÓŁW.BIN")));
  EXPECT_EQ(f.getByte(), 2);
  EXPECT_FALSE(f.readStd(Name(dir / "data/modules/missing.modules")));
  EXPECT_FALSE(f.readStd(Name(dir / "data/Modules/Test.modules/x")));
  // A folder spelled as on the disk ('.', '..' and doubled separators included) is taken as it
  // stands and only the last name is looked for; a folder that is not leaves every name looked for.
  ASSERT_TRUE(f.readStd(Name(dir / "Data/./Modules//../Modules/test.MODULES")));
  EXPECT_EQ(f.getByte(), 1);
  ASSERT_TRUE(f.readStd(Name(dir / "data/./modules//../MODULES/test.MODULES")));
  EXPECT_EQ(f.getByte(), 1);
  EXPECT_FALSE(f.readStd(Name(dir / "Data/Modules/../Missing/test.modules")));

  // The exact spelling wins over others that differ only in case.
  WriteBytes(dir / "Data/pick.bin", {3});
  WriteBytes(dir / "Data/PICK.bin", {4});
  ASSERT_TRUE(f.readStd(Name(dir / "Data/PICK.bin")));
  EXPECT_EQ(f.getByte(), 4);
  ASSERT_TRUE(f.readStd(Name(dir / "Data/Pick.bin")));  // no exact one: the first in byte order
  EXPECT_EQ(f.getByte(), 4);

  // A new file goes into the folder found without regard to case.
  ASSERT_TRUE(f.write(Name(dir / "data/modules/New.bin")));
  f.putByte(5);
  f.del();
  EXPECT_EQ(ReadBytes(dir / "Data/Modules/New.bin"), Bytes{5});
}

TEST(FileDisk, RelativeNamesAreTriedUnderTheDataFolder) {
  TempFolder dir;
  std::string relative = "xn_only_in_data_" + std::to_string(getpid()) + ".bin";
  WriteBytes(dir / relative, {7});
  File f;
  EXPECT_FALSE(f.readStd(Name(relative)));  // no data folder
  DataPathSet(Name(dir.path));
  EXPECT_EQ(DataPath()[DataPath().length() - 1], u'\\');
  ASSERT_TRUE(f.readStd(Name(relative)));
  EXPECT_TRUE(f.foundInDataPath());
  EXPECT_EQ(f.getByte(), 7);
  ASSERT_TRUE(f.readStd(Name(dir / relative)));
  EXPECT_FALSE(f.foundInDataPath());
  EXPECT_FALSE(f.readStd(Name("/" + relative)));  // full paths are not tried again
  // An identifier opens the file named by its file-name text.
  UID id;
  id.i[0] = 7, id.i[1] = 0, id.i[2] = 0, id.i[3] = 0x12345678;
  Char id_name[UID::FileNameLength + 1];
  id.fileName(id_name);
  WriteBytes(dir / std::string(id_name, id_name + UID::FileNameLength), {8});
  ASSERT_TRUE(f.read(id));
  EXPECT_EQ(f.getByte(), 8);
  DataPathSet(Str());
  EXPECT_FALSE(f.readStd(Name(relative)));
  EXPECT_EQ(DataPath().length(), 0);
}

TEST(FileDisk, FailedOpensLeaveTheFileClosed) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "folder");
  File f;
  EXPECT_FALSE(f.readStd(Str()));
  EXPECT_FALSE(f.readStd(Name(dir / "missing.bin")));
  EXPECT_FALSE(f.readStd(Name(dir / "folder")));
  EXPECT_FALSE(f.write(Name(dir / "folder")));
  EXPECT_FALSE(f.write(Name(dir / "no/such/folder.bin")));
  EXPECT_FALSE(f.write(Str()));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
  EXPECT_TRUE(f.ok());
}

TEST(FileDisk, TheBufferIsKeptAcrossOpensAndSizedToTheFile) {
  TempFolder dir;
  WriteBytes(dir / "big.bin", Pattern(100000));
  WriteBytes(dir / "small.bin", Pattern(10));
  File f;
  ASSERT_TRUE(f.readStd(Name(dir / "small.bin")));
  EXPECT_EQ(f.memUsage(), 10);
  ASSERT_TRUE(f.readStd(Name(dir / "big.bin"), nullptr, 100));
  EXPECT_EQ(f.memUsage(), 100);
  ASSERT_TRUE(f.readStd(Name(dir / "big.bin")));
  EXPECT_EQ(f.memUsage(), FileBufferSize);
  ASSERT_TRUE(f.readStd(Name(dir / "small.bin")));
  EXPECT_EQ(f.memUsage(), FileBufferSize);  // kept, not made smaller
  f.close();
  EXPECT_EQ(f.memUsage(), FileBufferSize);
  f.del();
  EXPECT_EQ(f.memUsage(), 0);
}

TEST(FileDiskDeathTest, StoppingOpensNameTheFile) {
  TempFolder dir;
  std::string missing = dir / "missing.bin";
  EXPECT_EXIT({ File f(Name(missing)); }, testing::ExitedWithCode(255), ExactText("Can't open \"" + missing + "\""));
  std::string nowhere = dir / "no/such.bin";
  EXPECT_EXIT(File().writeOrExit(Name(nowhere)), testing::ExitedWithCode(255), ExactText("Can't create \"" + nowhere + "\""));
  EXPECT_EXIT(File().appendOrExit(Name(nowhere)), testing::ExitedWithCode(255), ExactText("Can't append \"" + nowhere + "\""));
  UID id;
  id.i[0] = 1, id.i[1] = 2, id.i[2] = 3, id.i[3] = 4000000000u;
  EXPECT_EXIT(File().readOrExit(id), testing::ExitedWithCode(255), ExactText("Can't open \"UID(1, 2, 3, 4000000000)\""));
  EXPECT_EXIT(
      {
        App.language = LANG_POLISH;
        File().readOrExit(Name(missing));
      },
      testing::ExitedWithCode(255), ExactText("Nie można otworzyć \"" + missing + "\""));
}

TEST(FileDiskLarge, LongLengthTextsNoTextCanHoldAreRefused) {
  TempFolder dir;
  Str name = dir.file("large.bin", {});
  LargeFileCalls calls;
  UsingCalls using_calls{calls};
  calls.size = 3ll << 30;  // 3 GiB
  struct Case {
    std::string what;
    Bytes head;
    Bool wide_target;  // read into a Str, else a Str8
  } cases[] = {
      {"8-bit length 2^31 - 1 into a Str8", {0xFF, 0xFF, 0xFF, 0x7F}, false},
      {"8-bit length 2^30 into a Str", {0x00, 0x00, 0x00, 0x40}, true},
      {"UTF-16, cut to the 1.5 G units left", {0xFF, 0xFF, 0xFF, 0xFF}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    calls.head = c.head;
    File f;
    ASSERT_TRUE(f.readStd(name));
    ASSERT_EQ(f.size(), calls.size);
    Int live = App.live_allocs;
    Long length;
    if (c.wide_target) {
      Str s(u"old");
      f.getStr32(s);
      length = s.length();
    } else {
      Str8 s("old");
      f.getStr32(s);
      length = s.length();
    }
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(f.ok());
    EXPECT_TRUE(f.end());
    EXPECT_EQ(App.live_allocs, live);
  }
}
