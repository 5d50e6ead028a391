// The background folder scanner over temporary trees.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "FileTestSupport.h"
#include "file/FolderScanner.h"
#include "support/StrText.h"

using namespace XN;
using namespace XNTest;
namespace fs = std::filesystem;

namespace {
// Takes results until the scanner has handed over want records or the polls run out (a
// generous number by default, so a lost folder fails the test instead of hanging it).
std::vector<std::string> Collect(FolderScanner &scanner, size_t want, int polls = 200000) {
  std::vector<std::string> paths;
  Memc<FolderScanResult> batch;
  for (int spins = 0; paths.size() < want && spins < polls; spins++) {
    if (!scanner.get(batch)) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      continue;
    }
    for (const FolderScanResult &r : batch) paths.push_back(Narrow(r.path));
  }
  return paths;
}

Bool SkipFoldersNamedB(const Str &path) { return Narrow(path).back() != 'b'; }
}  // namespace

TEST(FolderScanner, ListsTheTreeInPathOrder) {
  TempFolder dir;
  for (const char *f : {"b", "b/c", "a", "z"}) fs::create_directory(dir / f);
  for (const char *f : {"a/1", "b/2", "b/c/3", "top"}) WriteBytes(dir / f, {1});
  FolderScanner scanner;
  Memc<FolderScanResult> out;
  out.New().path = u"stale";
  EXPECT_FALSE(scanner.get(out));  // idle: cleared, nothing
  EXPECT_EQ(out.elms(), 0);
  scanner.find(Name(dir.path));
  std::string base = dir.path + "\\";
  std::vector<std::string> expected = {base + "a",          base + "b",           base + "top",         base + "z",
                                       base + "a\\1",       base + "b\\2",        base + "b\\c",        base + "b\\c\\3"};
  EXPECT_EQ(Collect(scanner, expected.size()), expected);

  // A filter rejects entries, and rejected folders are not entered.
  scanner.find(Name(dir.path), SkipFoldersNamedB);
  expected = {base + "a", base + "top", base + "z", base + "a\\1"};
  EXPECT_EQ(Collect(scanner, expected.size()), expected);
  EXPECT_TRUE(Collect(scanner, 1, 2000).empty());
}

TEST(FolderScanner, ANewScanDropsEveryRecordOfTheOldOne) {
  TempFolder one, two;
  for (int i = 0; i < 50; i++) {
    fs::create_directory(one / std::to_string(i));
    for (int k = 0; k < 20; k++) WriteBytes(one / (std::to_string(i) + "/" + std::to_string(k)), {});
  }
  WriteBytes(two / "only", {});
  FolderScanner scanner;
  scanner.find(Name(one.path));
  scanner.find(Name(two.path));
  std::vector<std::string> got = Collect(scanner, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], two.path + "\\only");
  EXPECT_TRUE(Collect(scanner, 1, 2000).empty());
  scanner.find(Name(one.path));
  scanner.clear();
  EXPECT_TRUE(Collect(scanner, 1, 2000).empty());
}

TEST(FolderScannerThreaded, AFolderQueuedWhileTheWorkerEndsIsListed) {
  TempFolder dir;
  WriteBytes(dir / "f", {});
  FolderScanner scanner;
  // Each scan is one small folder, so the worker is ending just as the next find arrives.
  for (int round = 0; round < 500; round++) {
    scanner.find(Name(dir.path));
    std::vector<std::string> got = Collect(scanner, 1);
    ASSERT_EQ(got.size(), 1u) << "round " << round;
    ASSERT_EQ(got[0], dir.path + "\\f");
  }
}
