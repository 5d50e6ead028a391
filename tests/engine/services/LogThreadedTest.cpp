/*
 * Lets eight threads write 1000 lines each into one log file, then decodes the file and checks
 * that every line arrived once and unbroken, behind a single mark. The file is read only after all
 * threads have joined.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/Log.h"
#include "string/Str.h"

using namespace XN;

TEST(LogThreaded, LinesOfManyThreadsStayWhole) {
  char dir[] = "/tmp/xn-log-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string path = std::string(dir) + "/log.txt";
  Str saved = LogName();
  LogName(Str(path.c_str()));
  LogConfig(false, false, false, false);

  constexpr int Threads = 8, Lines = 1000;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; t++)
    threads.emplace_back([t] {
      for (int i = 0; i < Lines; i++) LogLine(Str(("thread " + std::to_string(t) + " line " + std::to_string(i)).c_str()));
    });
  for (std::thread &t : threads) t.join();
  // Restoring the name and deleting the file come before the assertions, since a failed ASSERT
  // leaves the test at once.
  LogName(saved);

  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::remove(path.c_str());
  rmdir(dir);

  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");  // one mark, at the start
  std::u16string text;
  // The casts to Byte keep values above 0x7F from being sign-extended and spilling into the other
  // half of the unit.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(Byte(bytes[i]) | Byte(bytes[i + 1]) << 8);
  std::set<std::u16string> seen;
  size_t start = 0, lines = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2, lines++) {
    std::u16string line = text.substr(start, end - start);
    // A line cut into by another thread would lose its beginning, and a second mark would mean
    // that two threads both took the file as new.
    EXPECT_TRUE(line.rfind(u"thread ", 0) == 0 && line.find(u'\xFEFF') == std::u16string::npos) << lines;
    EXPECT_TRUE(seen.insert(line).second) << "twice: line " << lines;
  }
  EXPECT_EQ(start, text.size());  // nothing after the last line end
  EXPECT_EQ(lines, size_t(Threads * Lines));
  // Steps of 111 pick ten lines of each thread, from 0 to 999.
  for (int t = 0; t < Threads; t++)
    for (int i = 0; i < Lines; i += 111) {
      std::string line = "thread " + std::to_string(t) + " line " + std::to_string(i);
      EXPECT_TRUE(seen.count(std::u16string(line.begin(), line.end()))) << line;
    }
}
