/*
 * Checks the built-in code page tables against iconv, and the rule that picks a page from the
 * locale. A Polish locale gives Windows-1250, and the others tested give Windows-1252. The startup
 * test changes the environment of the whole process and must put it back.
 */
#include "string/CodePages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

using namespace XN;

namespace {
// The character of one byte by the C library's converter; 0 when it refuses the byte.
Char IconvChar(CChar8 *code_page, Byte b) {
  iconv_t cd = iconv_open("UTF-16LE", code_page);
  EXPECT_NE(cd, iconv_t(-1));
  char in[1] = {char(b)}, out[4] = {};
  char *ip = in, *op = out;
  size_t il = 1, ol = sizeof(out);
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // Besides errors, this refuses anything but a single 16-bit unit.
  if (r == size_t(-1) || op - out != 2) return 0;
  // The low byte comes first: AC 20 gives 0xAC | 0x20 << 8 = 0x20AC, whatever the machine's byte
  // order.
  return Char(Byte(out[0]) | Byte(out[1]) << 8);
}
}  // namespace

TEST(CodePages, BuiltInTablesMatchTheCLibrary) {
  for (Int b = 0; b < 256; b++) {
    SCOPED_TRACE(b);
    // For a byte that iconv refuses, the built-in table must hold 0.
    EXPECT_EQ(CodePageChar(CodePage::Windows1250, Byte(b)), IconvChar("CP1250", Byte(b)));
    EXPECT_EQ(CodePageChar(CodePage::Windows1252, Byte(b)), IconvChar("CP1252", Byte(b)));
  }
}

TEST(CodePages, PolishLocaleChoosesWindows1250) {
  struct Case {
    CChar8 *locale;
    CodePage page;
  } cases[] = {
      {"pl_PL.UTF-8", CodePage::Windows1250}, {"pl", CodePage::Windows1250},
      {"pl.ISO-8859-2", CodePage::Windows1250}, {"pl@euro", CodePage::Windows1250},
      {"en_US.UTF-8", CodePage::Windows1252}, {"plk", CodePage::Windows1252},
      {"C", CodePage::Windows1252}, {"", CodePage::Windows1252},
      {nullptr, CodePage::Windows1252},
  };
  // The language part must be exactly "pl", ended by the text's end, '_', '.' or '@'; "plk" is
  // another language.
  for (const Case &c : cases) EXPECT_EQ(CodePageForLocale(c.locale), c.page) << (c.locale ? c.locale : "null");
}

TEST(CodePages, StartupChoiceFollowsTheMessageLanguage) {
  CChar8 *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  Bool had[3];
  for (Int i = 0; i < 3; i++) {
    CChar8 *v = getenv(names[i]);
    had[i] = v != nullptr;
    // The value is copied because the pointer from getenv may not survive the changes below.
    if (v) saved[i] = v;
    unsetenv(names[i]);
  }
  EXPECT_EQ(StartupCodePage(), CodePage::Windows1252);
  setenv("LANG", "pl_PL.UTF-8", 1);
  EXPECT_EQ(StartupCodePage(), CodePage::Windows1250);
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);  // the message language wins over LANG
  EXPECT_EQ(StartupCodePage(), CodePage::Windows1252);
  setenv("LC_ALL", "pl_PL", 1);
  EXPECT_EQ(StartupCodePage(), CodePage::Windows1250);
  for (Int i = 0; i < 3; i++) {
    // had is kept apart from the value, because a variable set to "" is not the same as one that
    // is unset.
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}
