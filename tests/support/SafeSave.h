#pragma once
// The check every save by path passes: the new file takes the target's place only after it was
// flushed to the disk under its sibling's name "path@new", and a save that fails part-way (a
// write refused as on a full disk, or a refused flush to the disk) keeps the previous file with
// its bytes and leaves no sibling behind. A read-only target (mode 0444) is kept with its bytes
// and mode and nothing is written, also when the test runs as root, whom the system lets write
// it; only SafeOverwrite's users replace it, by a file that is read-only again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/file/FileTestSupport.h"

namespace XNTest {
enum class ReadOnlyTarget { Kept, Replaced };

// save (path) writes a file of more than 16 bytes at path and gives its result.
inline void ExpectSafeSave(const std::string &what, const std::function<bool(const XN::Str &)> &save,
                           ReadOnlyTarget read_only = ReadOnlyTarget::Kept) {
  SCOPED_TRACE(what);
  TempFolder dir;
  std::string path = dir / "target", sibling = path + "@new";
  const Bytes old = {'o', 'l', 'd'};
  struct Failure {
    const char *what;
    int full_from, sync;
  } failures[] = {{"the disk is full after 16 bytes", 1, -1}, {"the flush to the disk fails", -1, 0}};
  for (const Failure &failure : failures) {
    SCOPED_TRACE(failure.what);
    WriteBytes(path, old);
    CountingCalls calls;
    if (failure.full_from >= 0) calls.write_cap = 16;  // so even a small file takes several writes
    calls.full_from = failure.full_from;
    calls.fail_sync = failure.sync;
    {
      UsingCalls using_calls(calls);
      EXPECT_FALSE(save(XNTest::Name(path)));
    }
    EXPECT_GT(calls.writes, failure.full_from);  // the refused write was reached
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(std::filesystem::exists(sibling));
  }
  CountingCalls calls;
  {
    UsingCalls using_calls(calls);
    EXPECT_TRUE(save(XNTest::Name(path)));
  }
  EXPECT_GT(ReadBytes(path).size(), 16u);
  EXPECT_FALSE(std::filesystem::exists(sibling));
  EXPECT_TRUE(calls.syncedAs(sibling, path));

  SCOPED_TRACE("a read-only target");
  WriteBytes(path, old);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  CountingCalls read_only_calls;
  bool saved;
  {
    UsingCalls using_calls(read_only_calls);
    saved = save(XNTest::Name(path));
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_FALSE(std::filesystem::exists(sibling));
  if (read_only == ReadOnlyTarget::Kept) {
    EXPECT_FALSE(saved);
    EXPECT_EQ(read_only_calls.writes, 0);
    EXPECT_EQ(ReadBytes(path), old);
  } else {
    EXPECT_TRUE(saved);
    EXPECT_GT(ReadBytes(path).size(), 16u);
  }
}
}  // namespace XNTest
