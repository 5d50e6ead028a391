/*
 * Checks how a language is found from locale names and environment variables, and how texts and
 * box titles follow from it. LanguageForLocale and ErrorBoxTitle get their input as an argument,
 * while UserLanguage reads the environment and LanguageText reads App.language, so those tests
 * change shared state first.
 */
#include "services/Language.h"

#include <gtest/gtest.h>

#include <string>

#include "application/Application.h"
#include "application/SystemMessageBox.h"
#include "string/Str.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

using XNTest::Chars;

// Only the part before "_", "." or "@" counts, and it has to match as a whole: "plx_PL" and "p"
// give English although they resemble "pl". Null, empty and unknown names give English too.
TEST(Language, FromPosixLocales) {
  struct Case {
    const char *locale;
    Int language;
  } cases[] = {
      {"pl_PL.UTF-8", LANG_POLISH},   {"pl", LANG_POLISH},        {"pl@euro", LANG_POLISH},
      {"ru_RU.KOI8-R", LANG_RUSSIAN}, {"pt_BR", LANG_PORTUGUESE}, {"zh_CN.GB18030", LANG_CHINESE},
      {"en_GB.UTF-8", LANG_ENGLISH},  {"de_DE@euro", 7},          {"nb_NO", 20},
      {"sr_RS@latin", 26},            {"C", LANG_ENGLISH},        {"C.UTF-8", LANG_ENGLISH},
      {"POSIX", LANG_ENGLISH},        {"", LANG_ENGLISH},         {nullptr, LANG_ENGLISH},
      {"plx_PL", LANG_ENGLISH},       {"p", LANG_ENGLISH},        {"xx_YY", LANG_ENGLISH},
      {"lb_LU.UTF-8", 110},
  };
  for (const Case &c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.language) << (c.locale ? c.locale : "null");
}

TEST(Language, UserLanguageFollowsThePosixOrder) {
  XNTest::ScopedEnvironment env;
  env.set("LC_ALL", "");
  env.set("LC_MESSAGES", "ru_RU.UTF-8");
  env.set("LANG", "pl_PL.UTF-8");
  EXPECT_EQ(UserLanguage(), LANG_RUSSIAN);  // an empty LC_ALL does not count
  env.set("LC_ALL", "pt_PT");
  // LC_ALL wins over LC_MESSAGES, and that over LANG; the steps below remove them one by one until
  // English is left.
  EXPECT_EQ(UserLanguage(), LANG_PORTUGUESE);
  env.set("LC_ALL", nullptr);
  env.set("LC_MESSAGES", nullptr);
  EXPECT_EQ(UserLanguage(), LANG_POLISH);
  env.set("LANG", nullptr);
  EXPECT_EQ(UserLanguage(), LANG_ENGLISH);
}

TEST(Language, TextChosenByTheApplicationsLanguage) {
  // App.language belongs to the whole process, so it is put back at the end for later tests.
  Int saved = App.language;
  App.language = LANG_POLISH;
  EXPECT_EQ(Chars(LanguageText(u"Can't create DirectInput", LANG_POLISH, u"Nie można utworzyć DirectInput")),
            u"Nie można utworzyć DirectInput");
  App.language = LANG_ENGLISH;
  EXPECT_EQ(Chars(LanguageText(u"Can't create DirectInput", LANG_POLISH, u"Nie można utworzyć DirectInput")),
            u"Can't create DirectInput");
  App.language = LANG_RUSSIAN;
  EXPECT_EQ(Chars(LanguageText(u"Can't create window", LANG_POLISH, u"Nie można utworzyć okienka")),
            u"Can't create window");
  App.language = saved;
}

TEST(Language, ErrorBoxTitles) {
  EXPECT_EQ(std::u16string(ErrorBoxTitle(LANG_POLISH)), u"Błąd");
  EXPECT_EQ(std::u16string(ErrorBoxTitle(LANG_RUSSIAN)), u"Ошибка");
  EXPECT_EQ(std::u16string(ErrorBoxTitle(LANG_PORTUGUESE)), u"Erro");
  EXPECT_EQ(std::u16string(ErrorBoxTitle(LANG_CHINESE)), u"错误");
  EXPECT_EQ(std::u16string(ErrorBoxTitle(LANG_ENGLISH)), u"Error");
  // 7 is the language found for "de_DE@euro" above; a language without a title of its own gets the
  // English one, as does 0.
  EXPECT_EQ(std::u16string(ErrorBoxTitle(7)), u"Error");
  EXPECT_EQ(std::u16string(ErrorBoxTitle(0)), u"Error");
}
