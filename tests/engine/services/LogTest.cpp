/*
 * Tests the log's file output, its line prefixes, and its copies to the debugger output and the
 * console. Most tests write with LogLine or LogWrite and read the raw bytes back, because the
 * encoding depends on what the file already holds and the line ends are converted. The name,
 * prefixes and clock are process-wide, so the fixture sets them before each test and resets them
 * afterwards. Output to the standard streams is checked in child processes.
 */
#include "services/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "application/Application.h"
#include "application/Console.h"
#include "platform/DateTime.h"
#include "string/OsText.h"
#include "thread/ThreadId.h"
#include "string/NumberText.h"
#include "string/Str.h"
#include "support/ExactText.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// A file that cannot be opened reads as an empty string, so tests that need to know whether it
// exists ask access() instead.
std::string LogBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteBytes(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// UTF-16 little-endian bytes of ASCII text (with its BOM when asked).
std::string Utf16(const std::u16string &text, bool mark = false) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char16_t c : text) {
    // The low byte goes first: U+0142 becomes 42 01. A character outside the 16-bit range is two
    // units in the text and so gives four bytes.
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  return out;
}
// The ASCII text of UTF-16 little-endian bytes (after the mark).
std::string Ascii(const std::string &utf16) {
  std::string out;
  // Starts behind the two bytes of the mark and keeps just the low byte of each unit, which is
  // right for ASCII only.
  for (size_t i = 2; i + 1 < utf16.size(); i += 2) out += utf16[i];
  return out;
}

// Each test logs into a file of a fresh folder, with the prefixes off.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/xn-log-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
    path_ = dir_ + "/log.txt";
    saved_name_ = LogName();
    LogName(Str(path_.c_str()));
    LogConfig(false, false, false, false);
    saved_clock_ = SetLogClock(nullptr);  // the engine's clock, installed by any Time.create before
  }
  void TearDown() override {
    // The earlier prefix settings are not saved, so each test of this fixture leaves them all off.
    LogConfig(false, false, false, false);
    LogName(saved_name_);
    SetLogClock(saved_clock_);
    // The file has to go first, since rmdir removes only an empty folder.
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }

  std::string dir_, path_;
  Str saved_name_;
  LogClock saved_clock_ = nullptr;
};

Flt FixedClock() { return 12.345f; }

// The text with every decimal digit as '9', to compare the shapes of times.
std::string DigitsAsNines(std::string text) {
  // "2001-02-03" becomes "9999-99-99". The letters of hexadecimal numbers stay as they are, so
  // thread ids cannot be compared this way.
  for (char &c : text)
    if (c >= '0' && c <= '9') c = '9';
  return text;
}
}  // namespace

TEST_F(LogFile, NewFileIsUtf16WithItsMarkAndCrLf) {
  LogLine(Str(u"Init"));
  LogWrite(Str(u"a\nb\r\n"));
  LogWrite(Str(u"ł\U0001F600"));
  // A bare line feed becomes CR LF, an existing CR LF is not doubled, and LogWrite, unlike
  // LogLine, adds no line end.
  EXPECT_EQ(LogBytes(path_), Utf16(u"Init\r\na\r\nb\r\nł\U0001F600", true));
}

TEST_F(LogFile, ExistingUtf8FileIsContinuedInUtf8) {
  WriteBytes(path_, "\xEF\xBB\xBFx\r\n");
  LogLine(Str(u"zażółć \U0001F600"));
  EXPECT_EQ(LogBytes(path_), "\xEF\xBB\xBFx\r\nza\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80\r\n");
}

TEST_F(LogFile, LongTextsKeepTheirCharacterPairs) {
  // Even steps add two units and odd steps three, so the pairs start at 0, 3, 5, 8, 10 and so on,
  // at even and odd offsets alike. A chunk of the writer that ended inside a pair would change the
  // bytes.
  std::u16string text;
  std::string utf8;
  for (int i = 0; i < 1500; i++) {  // pairs at every offset of the writer's chunks
    text += i % 2 ? u"a\U0001F600" : u"\U0001F600";
    utf8 += i % 2 ? "a\xF0\x9F\x98\x80" : "\xF0\x9F\x98\x80";
  }
  LogWrite(Str(text.c_str()));
  EXPECT_EQ(LogBytes(path_), Utf16(text, true));
  // Replaces the file by a bare UTF-8 mark, so the same text now goes through the UTF-8 path.
  WriteBytes(path_, "\xEF\xBB\xBF");
  LogWrite(Str(text.c_str()));
  EXPECT_EQ(LogBytes(path_), "\xEF\xBB\xBF" + utf8);
}

TEST_F(LogFile, ExistingFileWithoutMarkIsContinuedInTheCodePage) {
  WriteBytes(path_, "old\n");
  LogLine(Str(u"é Ж"));  // é is 0xE9 in both built-in code pages; Ж is in neither
  // The old line keeps its bare line feed: only new text is converted, and a character that the
  // code page lacks becomes "?".
  EXPECT_EQ(LogBytes(path_), "old\n\xE9 ?\r\n");
}

TEST_F(LogFile, ExistingUtf16FileGetsNoSecondMark) {
  WriteBytes(path_, Utf16(u"one\r\n", true));
  LogLine(Str(u"two"));
  EXPECT_EQ(LogBytes(path_), Utf16(u"one\r\ntwo\r\n", true));
}

TEST_F(LogFile, EmptyFileIsTakenAsNew) {
  WriteBytes(path_, "");
  LogLine(Str(u"x"));
  EXPECT_EQ(LogBytes(path_), Utf16(u"x\r\n", true));
}

TEST_F(LogFile, EmptyTextWritesNothing) {
  // With every prefix on, an empty text must still not leave a prefix behind, nor even create the
  // file.
  LogConfig(true, true, true, true);
  LogWrite(Str());
  LogWrite(Str(u""));
  EXPECT_NE(access(path_.c_str(), F_OK), 0);
  LogLine(Str());  // a line feed alone is a line
  EXPECT_EQ(access(path_.c_str(), F_OK), 0);
}

TEST_F(LogFile, ThreadPrefixTellsTheMainThreadApart) {
  ASSERT_EQ(App.thread_id, GetThreadId());  // the tests run on the main thread
  LogConfig(true, false, false, false);
  LogLine(Str(u"main"));
  UInt other = 0;
  // The id is written by the other thread and read after the join, so the two accesses cannot
  // overlap.
  std::thread([&] {
    other = GetThreadId();
    LogLine(Str(u"other"));
  }).join();
  NumberTemp temp;
  std::string main_id = TextHex(GetThreadId(), temp, 8), other_id = TextHex(other, temp, 8);
  // "Main" is padded to the width of "Secondary", which keeps the ids in one column.
  EXPECT_EQ(Ascii(LogBytes(path_)), "ThreadID: Main      (0x" + main_id + "), main\r\nThreadID: Secondary (0x" +
                                     other_id + "), other\r\n");
}

TEST_F(LogFile, CurrentTimePrefix) {
  LogConfig(false, false, false, true);
  LogLine(Str(u"before"));  // no clock yet
  SetLogClock(FixedClock);
  LogLine(Str(u"Init"));
  // Without a clock the prefix is still written, with the time as zero.
  EXPECT_EQ(Ascii(LogBytes(path_)), "CurTime (0.000), before\r\nCurTime (12.345), Init\r\n");
}

TEST_F(LogFile, DateAndTimePrefixes) {
  LogConfig(false, true, true, false);
  LogLine(Str(u"both"));
  LogConfig(false, true, false, false);
  LogLine(Str(u"date"));
  LogConfig(false, false, true, false);
  LogLine(Str(u"time"));
  std::string text = Ascii(LogBytes(path_));
  // Date and time together share one "DateTime" prefix instead of giving two.
  EXPECT_EQ(DigitsAsNines(text),
            "DateTime (9999-99-99 99:99:99), both\r\nDate (9999-99-99), date\r\nTime (99:99:99), time\r\n");
  DateTime logged, now;
  // "DateTime (" is 10 characters long and the date with its time 19.
  logged.fromText(Str(text.substr(10, 19).c_str()));
  now.getLocal();
  EXPECT_EQ(Compare(logged, now, 60), 0) << text;  // the local time, read just before
}

TEST_F(LogFile, AllPrefixesInTheirOrder) {
  LogConfig(true, true, true, true);
  SetLogClock(FixedClock);
  LogWrite(Str(u"Init"));
  // The first 23 characters end with the "0x" of the id. Its 8 hexadecimal digits differ from run
  // to run and are skipped, so the second check starts at 31.
  EXPECT_EQ(DigitsAsNines(Ascii(LogBytes(path_))).substr(0, 23), "ThreadID: Main      (9x");
  EXPECT_EQ(DigitsAsNines(Ascii(LogBytes(path_))).substr(31),
            "), DateTime (9999-99-99 99:99:99), CurTime (99.999), Init");
}

TEST_F(LogFile, NameIsKeptWhole) {
  // File systems commonly stop at 255 bytes for one name, so this file cannot be created, but the
  // name must still come back uncut.
  std::string long_name = dir_ + "/" + std::string(1500, 'n');
  LogName(Str(long_name.c_str()));
  EXPECT_EQ(XNTest::Chars(LogName()).size(), long_name.size());
  LogLine(Str(u"lost"));  // no such file can be made: nothing happens
}

TEST_F(LogFile, UnwritableFolderIsSilent) {
  XNTest::ScopedEnvironment quiet("XN_DEBUG_OUTPUT", nullptr);  // no debugger output on stderr
  // Not even root can create folders in /proc, so the failure does not depend on who runs the
  // tests.
  LogName(Str(u"/proc/xn-no-such-folder/log.txt"));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  LogLine(Str(u"lost"));
  LogFileDelete();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(access("/proc/xn-no-such-folder", F_OK), 0);
  // The log goes on where it can write.
  LogName(Str(path_.c_str()));
  LogLine(Str(u"kept"));
  EXPECT_EQ(LogBytes(path_), Utf16(u"kept\r\n", true));
}

TEST_F(LogFile, EmptyNameStopsTheFileOutput) {
  LogName(Str());
  LogLine(Str(u"lost"));
  EXPECT_NE(access(path_.c_str(), F_OK), 0);
  EXPECT_EQ(XNTest::Chars(LogName()), u"");
}

TEST_F(LogFile, DeleteRemovesTheFile) {
  LogLine(Str(u"x"));
  ASSERT_EQ(access(path_.c_str(), F_OK), 0);
  LogFileDelete();
  EXPECT_NE(access(path_.c_str(), F_OK), 0);
  LogLine(Str(u"y"));  // a fresh file with its mark
  EXPECT_EQ(LogBytes(path_), Utf16(u"y\r\n", true));
}

TEST(Log, DefaultNameIsInTheWorkingFolder) {
  // The name before any program sets one; other tests restore what they found.
  EXPECT_EQ(XNTest::Chars(LogName()), u"log.txt");
}

TEST(LogDeathTest, DebuggerOutputHasBareLineFeeds) {
  EXPECT_EXIT(
      {
        setenv("XN_DEBUG_OUTPUT", "1", 1);
        LogName(Str());
        LogLine(Str(u"hello"));
        LogWrite(Str(u"ł"));
        _exit(0);
      },
      testing::ExitedWithCode(0), "^" + XNTest::ExactText("hello\n\xC5\x82") + "$");
}

TEST(LogDeathTest, ConsoleOutputIsUtf8OnStandardOutput) {
  EXPECT_EXIT(
      {
        unsetenv("XN_DEBUG_OUTPUT");
        dup2(2, 1);  // what goes to standard output is checked on standard error
        LogName(Str());
        LogLine(Str(u"hidden"));
        ConsoleShow(true);
        LogLine(Str(u"shown ł"));
        ConsoleShow(false);
        LogLine(Str(u"hidden again"));
        _exit(0);
      },
      testing::ExitedWithCode(0), "^" + XNTest::ExactText("shown \xC5\x82\n") + "$");
}

TEST(Console, IgnoresCtrlCWhileShown) {
  auto interrupt = [] {
    struct sigaction now;
    // With a null new action sigaction only reads the current one.
    sigaction(SIGINT, nullptr, &now);
    return now.sa_handler;
  };
  ASSERT_FALSE(ConsoleShown());
  auto before = interrupt();
  ConsoleShow(true);
  EXPECT_TRUE(ConsoleShown());
  EXPECT_EQ(interrupt(), SIG_IGN);
  // The second call must not save the handler again: it would save SIG_IGN, and the comparison
  // with the first handler below would fail.
  ConsoleShow(true);  // one console
  ConsoleShow(false);
  EXPECT_FALSE(ConsoleShown());
  EXPECT_EQ(interrupt(), before);
  ConsoleShow(false);  // nothing to close
  EXPECT_FALSE(ConsoleShown());
}

TEST(ConsoleDeathTest, NeedsAStandardOutput) {
  EXPECT_EXIT(
      {
        close(1);
        ConsoleShow(true);
        _exit(ConsoleShown() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}
