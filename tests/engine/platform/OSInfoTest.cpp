// Facts about the system and the user, and the letters of languages.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <string>

#include "platform/LanguageCharacters.h"
#include "platform/OSInfo.h"
#include "support/ScopedEnvironment.h"
#include "support/StrText.h"

using namespace XN;

// Numbers outside the known versions, here 27 and -1, are named "Unknown" just like 0.
TEST(OSInfo, VersionNamesAndKinds) {
  EXPECT_EQ(OSVer(), OS_LINUX);
  EXPECT_EQ(OS_LINUX, 17);
  struct Case {
    Int ver;
    const char *name;
  } names[] = {{0, "Unknown"}, {1, "Windows"}, {14, "Windows Server 2012 R2"}, {17, "Linux"},
               {21, "Android Ice Cream Sandwich"}, {26, "iOS"}, {27, "Unknown"}, {-1, "Unknown"}};
  for (const Case &c : names) EXPECT_STREQ(OSName(OS_VER(c.ver)), c.name) << c.ver;
  for (Int v = 0; v <= 27; v++) {
    OS_VER ver = OS_VER(v);
    // Adding the five answers counts how many kinds claim the version: exactly one for 1 to 26,
    // and none for 0 and 27.
    Int kinds = OSWindows(ver) + OSMac(ver) + OSLinux(ver) + OSAndroid(ver) + OSiOS(ver);
    EXPECT_EQ(kinds, v >= 1 && v <= 26 ? 1 : 0) << v;
  }
  EXPECT_TRUE(OSWindows(WINDOWS_SERVER_2016) && OSAndroid(ANDROID_UNKNOWN) && OSAndroid(ANDROID_MARSHMALLOW));
}

TEST(OSInfo, SystemAndUser) {
  utsname name;
  ASSERT_EQ(uname(&name), 0);
  VecI4 ver = OSVerNumber();
  // The prefix is as long as both numbers and their two dots. For a release beginning "6.10." a
  // version read as 6.1 would compare "6.1." with "6.10" and fail.
  EXPECT_EQ(std::to_string(ver.x) + "." + std::to_string(ver.y) + ".", std::string(name.release).substr(0, std::to_string(ver.x).size() + std::to_string(ver.y).size() + 2));
  EXPECT_EQ(ver.z, 0);
  EXPECT_EQ(ver.w, 0);
  passwd *user = getpwuid(geteuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(XNTest::Narrow(OSUserName()), user->pw_name);
  XNTest::ScopedEnvironment env;
  // LC_ALL overrides the other locale variables, so the user's own settings do not matter here.
  env.set("LC_ALL", "pl_PL.UTF-8");
  EXPECT_EQ(OSLanguage(), 21);
  env.set("LC_ALL", "C");
  EXPECT_EQ(OSLanguage(), 9);
  for (const char16_t *path : {u"/bin/sh", u""}) {
    // A program without version data and an empty path both give -1 in all four numbers.
    VecI4 v = FileVersion(path);
    EXPECT_TRUE(v.x == -1 && v.y == -1 && v.z == -1 && v.w == -1);
  }
}

TEST(OSInfo, LanguageCharacters) {
  EXPECT_EQ(XNTest::Chars(LanguageCharacters(21)), u"ĄĆĘŁŃÓŚŻŹąćęłńóśżź");
  EXPECT_EQ(XNTest::Chars(LanguageCharacters(7)), u"äÄëËöÖüÜßẞ");
  EXPECT_EQ(LanguageCharacters(8).length(), 48);
  EXPECT_EQ(LanguageCharacters(12).length(), 58);
  EXPECT_EQ(LanguageCharacters(22).length(), 32);
  EXPECT_EQ(LanguageCharacters(25).length(), 66);
  // Languages without a list of their own give an empty text.
  for (Int other : {0, 9, 5, 26, -1}) EXPECT_EQ(LanguageCharacters(other).length(), 0) << other;
  // The ranges, bounds included and in the listed order.
  struct Case {
    // A range holds last - first + 1 characters, so 0x3400 to 0x4DB5 gives 6582. The total length
    // with the first and last character shows a missing, repeated or misplaced range at either
    // end.
    Int language, length;
    Char first, last;
  } ranges[] = {{4, (0x4DB5 - 0x3400 + 1) + (0x9FCB - 0x4E00 + 1) + (0xFAD9 - 0xF900 + 1) + 0x40, 0x3400, 0x303F},
                {17, (0x9FBF - 0x4E00 + 1) + 0x60 + 0x60 + 0x40, 0x4E00, 0x303F},
                {18, 0xD7AF - 0xAC00 + 1 + 0x100 + 0x60 + 0x100 + 0x20 + 0x50 + 0xF0, 0xAC00, 0xFFEF}};
  for (const Case &c : ranges) {
    Str text = LanguageCharacters(c.language);
    EXPECT_EQ(text.length(), c.length) << c.language;
    EXPECT_EQ(text[0], c.first);
    EXPECT_EQ(text[text.length() - 1], c.last);
  }
  Str chinese = LanguageCharacters(4);
  // Inside the first range the index is the character's distance from 0x3400. The next index
  // already holds 0x4E00, so the ranges join without a gap.
  EXPECT_EQ(chinese[0x4DB5 - 0x3400], 0x4DB5);
  EXPECT_EQ(chinese[0x4DB5 - 0x3400 + 1], 0x4E00);
}
