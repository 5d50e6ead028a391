#include <gtest/gtest.h>

#include <string>

#include "application/CommandLine.h"
#include "string/Str.h"
#include "support/StrText.h"

using namespace XN;

TEST(CommandLine, ArgumentsAfterTheProgramName) {
  struct Case {
    CChar *command, *arguments;
  } cases[] = {
      {u"\"C:\\Kelvor\\kelvor.exe\" x", u"x"},  // quoted name, a blank
      {u"\"C:\\Kelvor\\kelvor.exe\"x", u"x"},   // one character after the closing quote
      {u"\"a b\"  x", u" x"},                  // only one blank is skipped
      {u"kelvor x y", u"x y"},
      {u"kelvor", u""},                        // no blank
      {u"\"kelvor x", u""},                    // no closing quote
      {u"\"kelvor\"", u""},
      {u"", u""},
      {nullptr, u""},
  };
  for (const Case &c : cases) EXPECT_EQ(XNTest::Chars(CommandLineArguments(c.command)), std::u16string(c.arguments));
}

// The arguments joined by the quoting rules; the split keeps everything after the name.
TEST(CommandLine, JoinedArgumentsQuoteWhatNeedsIt) {
  CChar8 *argv[] = {"/opt/my games/kelvor", "plain", "two words", "", "say \"hi\"", "tail\\", "dir\\ x\\\\"};
  Str text = CommandLineText(Elms(argv), argv);
  EXPECT_EQ(XNTest::Chars(text),
            u"\"/opt/my games/kelvor\" plain \"two words\" \"\" \"say \\\"hi\\\"\" tail\\ \"dir\\ x\\\\\\\\\"");
  EXPECT_EQ(XNTest::Chars(CommandLineArguments(text)),
            u"plain \"two words\" \"\" \"say \\\"hi\\\"\" tail\\ \"dir\\ x\\\\\\\\\"");
  CChar8 *alone[] = {"/usr/bin/kelvor"};
  EXPECT_EQ(CommandLineArguments(CommandLineText(1, alone)).length(), 0);
}
